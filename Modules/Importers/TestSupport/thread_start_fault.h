// Makes the starting of threads fail inside a test, to check that code which
// does part of its work on a second thread does it all on the calling thread
// when the system gives it none. Linking this library into a test program
// replaces pthread_create for the whole program: while a ThreadStartFault is
// alive every new thread fails to start (EAGAIN, as when the system has no
// more); otherwise threads start as usual.
#pragma once

namespace qvtest {

class ThreadStartFault {
 public:
  ThreadStartFault();
  ~ThreadStartFault();
  ThreadStartFault(const ThreadStartFault&) = delete;
  ThreadStartFault& operator=(const ThreadStartFault&) = delete;

  // The threads refused since this fault was armed.
  static int Refused();
};

}  // namespace qvtest
