// Host calls: the current dictionary's life cycle, its file, environment and
// messages.
#include <filesystem>
#include <string>

#include "dictionary.h"
#include "fault.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddhostfast.h"
#include "storage.h"

namespace qvddapi {

namespace {
std::string g_last_error;

// One spelling per file, so that "a.qvdd" and "./a.qvdd" are the same file.
std::string Canonical(const char* path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::string(path) : p.string();
}
QvDDSaveStats g_last_stats;

DDStatus Fail(DDStatus st, std::string text) {
  g_last_error = std::move(text);
  return st;
}
}  // namespace

DDStatus QvDDNew() {
  qvdd::SetCurrent(std::make_unique<qvdd::Dictionary>());
  g_last_error.clear();
  return DD_OK;
}

DDStatus QvDDOpen(const char* path) { return QvDDOpen(path, QvDDOpenOptions{}); }

DDStatus QvDDOpen(const char* path, const QvDDOpenOptions& options) {
  if (!path || !*path) return Fail(DD_ERR_INVALID_ARGUMENT, "no file name given");
  if (DDStatus f = qvdd::FaultCheck("Open")) return Fail(f, "injected fault");
  std::unique_ptr<qvdd::Dictionary> dict;
  std::string error;
  const std::string file = Canonical(path);
  // Release our own hold on the file first: reopening it must not meet our lock.
  auto& cur = qvdd::Current();
  // The current dictionary stays when the open fails: it reads what it has
  // not read yet before it lets the file go.
  if (cur.storage && cur.storage->path() == file) {
    (void)cur.storage->LoadAll(cur.store, &error);
    cur.storage.reset();
  }
  if (DDStatus st = qvdd::Storage::Open(file, options, &dict, &error)) return Fail(st, error);
  qvdd::SetCurrent(std::move(dict));
  g_last_error.clear();
  return DD_OK;
}

DDStatus QvDDSave(const char* path) {
  qvdd::Dictionary& d = qvdd::Current();
  if (DDStatus f = qvdd::FaultCheck("Save")) return Fail(f, "injected fault");
  std::unique_ptr<qvdd::Storage> target;
  bool full = false;
  std::string error;
  const std::string file = path && *path ? Canonical(path) : std::string();
  if (!file.empty() && (!d.storage || d.storage->path() != file)) {
    const std::uint32_t wait_ms = d.storage ? d.storage->wait_ms() : kQvDDDefaultWaitMs;
    if (DDStatus st = qvdd::Storage::Attach(file, wait_ms, &target, &error)) return Fail(st, error);
    full = true;
  } else if (!d.storage) {
    return Fail(DD_ERR_NO_FILE, "the dictionary has no file yet; give a file name");
  }
  // Another file gets everything: what was not read yet is read first.
  if (target && d.storage) {
    if (DDStatus st = d.storage->LoadAll(d.store, &error)) return Fail(st, error);
  }
  qvdd::Storage& storage = target ? *target : *d.storage;
  QvDDSaveStats stats;
  if (DDStatus st = storage.Save(d, full, &error, &stats)) return Fail(st, error);
  if (target) d.storage = std::move(target);
  g_last_stats = stats;
  g_last_error.clear();
  return DD_OK;
}

void QvDDClose() { qvdd::SetCurrent(nullptr); }

namespace {
// The dictionary QvDDCloseForExit left to the process's exit; a global
// pointer keeps it reachable.
qvdd::Dictionary* g_left_to_exit = nullptr;
}  // namespace

void QvDDCloseForExit() {
  std::unique_ptr<qvdd::Dictionary> dictionary = qvdd::TakeCurrent();
  if (!dictionary) return;
  dictionary->storage.reset();
  delete g_left_to_exit;
  g_left_to_exit = dictionary.release();
}

const char* QvDDLastError() { return g_last_error.c_str(); }

bool QvDDIsModified() { return qvdd::Current().Modified(); }

QvDDSaveStats QvDDLastSaveStats() { return g_last_stats; }

DDStatus QvDDSetEnvVar(const char* name, const char* value) {
  if (!name || !*name) return DD_ERR_INVALID_ARGUMENT;
  qvdd::Dictionary& d = qvdd::Current();
  if (value)
    d.env[name] = value;
  else
    d.env.erase(name);
  d.settings_dirty = true;
  return DD_OK;
}

DDStatus QvDDGetGlobalProperty(std::int32_t id, std::int32_t* value) {
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  const auto& g = qvdd::Current().globals;
  auto it = g.find(id);
  if (it == g.end()) return DD_ERR_NOT_FOUND;
  *value = it->second;
  return DD_OK;
}

void QvDDSetMessageCapacity(std::uint32_t capacity) {
  qvdd::Current().message_capacity = capacity ? capacity : 1;
}

std::uint32_t QvDDMessageCount() {
  return static_cast<std::uint32_t>(qvdd::Current().messages.size());
}

bool QvDDGetMessage(std::uint32_t index, QvDDMessage* message) {
  const auto& msgs = qvdd::Current().messages;
  if (!message || index >= msgs.size()) return false;
  const qvdd::Message& m = msgs[index];
  *message = {static_cast<DDMsgType>(m.type), m.number, m.has_text1, m.has_text2, m.text1, m.text2};
  return true;
}

std::uint32_t QvDDMessageDropped() { return qvdd::Current().messages_dropped; }

void QvDDClearMessages() {
  qvdd::Dictionary& d = qvdd::Current();
  d.messages.clear();
  d.messages_dropped = 0;
  d.messages_rewrite = true;
}

void QvDDStorageLimitPages(std::uint32_t extra_pages) { qvdd::g_page_budget = extra_pages; }

void QvDDSetSaveHook(void (*hook)(std::uint64_t)) { qvdd::g_save_hook = hook; }

}  // namespace qvddapi
