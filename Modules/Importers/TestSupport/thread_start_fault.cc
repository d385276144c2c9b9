#include "thread_start_fault.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_armed{0};
std::atomic<int> g_refused{0};

using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// The program's own definition comes before the C library's (and a
// sanitizer's), which it calls when no fault is armed.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
  if (g_armed.load() > 0) {
    g_refused.fetch_add(1);
    return EAGAIN;
  }
  static const auto next = reinterpret_cast<CreateFn>(dlsym(RTLD_NEXT, "pthread_create"));
  return next ? next(thread, attr, start, arg) : EAGAIN;
}

namespace qvtest {

ThreadStartFault::ThreadStartFault() {
  g_refused.store(0);
  g_armed.fetch_add(1);
}

ThreadStartFault::~ThreadStartFault() { g_armed.fetch_sub(1); }

int ThreadStartFault::Refused() { return g_refused.load(); }

}  // namespace qvtest
