// Opening and saving the dictionary file.
#include "dictionary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qvddapi/qvddhost.h"

namespace qvdd_cli {

namespace {

// "." when there is no slash, "/" for a file in the root, else the part before the last slash:
// "a/b/c.qvdd" gives "a/b".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Open(const std::string& path, const qvddapi::QvDDOpenOptions& options, std::string* error) {
  // The API's own error text is preferred, and the generic text is used only when it is empty.
  if (qvddapi::QvDDOpen(path.c_str(), options) == qvddapi::DD_OK) return true;
  *error = qvddapi::QvDDLastError();
  if (error->empty()) *error = "cannot open the dictionary file " + path;
  return false;
}

}  // namespace

bool OpenDictionaryToRead(const std::string& path, std::string* error) {
  struct stat st;
  // Any stat failure counts as a missing file; the text carries the system reason and how to get a
  // dictionary.
  if (stat(path.c_str(), &st) != 0) {
    *error = "no dictionary file " + path + " (" + std::strerror(errno) +
             "); import a file first (qvdd import FILE) or name one with --dd";
    return false;
  }
  // Read and released at once: a running import is not held up, and what is
  // shown is the file as of its last completed save.
  qvddapi::QvDDOpenOptions options;
  options.write = false;
  return Open(path, options, error);
}

bool OpenDictionaryToImport(const std::string& path, int wait_seconds, void (*waiting)(void*),
                            void* context, std::string* error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // Only a missing file goes on to creation; any other stat error stops here.
    if (errno != ENOENT) {
      *error = "cannot use the dictionary file " + path + ": " + std::strerror(errno);
      return false;
    }
    const std::string folder = FolderOf(path);
    // Creating a file needs both write and search permission on the folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
      *error = "cannot create the dictionary file " + path + ": the folder " + folder +
               " is not writable (" + std::strerror(errno) + ")";
      return false;
    }
  }
  // The API callback has its own (const char*, void*) signature and a lambda without captures, so
  // the caller's function and context are packed into this struct and passed as the callback's
  // context.
  struct Announce {
    void (*waiting)(void*);
    void* context;
  } announce{waiting, context};
  qvddapi::QvDDOpenOptions options;
  options.create = true;
  // Seconds become milliseconds: the default 120 gives 120000.
  options.wait_ms = static_cast<std::uint32_t>(wait_seconds) * 1000u;
  options.waiting = [](const char*, void* a) {
    auto* an = static_cast<Announce*>(a);
    if (an->waiting) an->waiting(an->context);
  };
  options.context = &announce;
  if (!Open(path, options, error)) return false;
  // Checked after opening, so an existing read-only file is opened first and then closed with
  // QvDDClose before failing.
  if (access(path.c_str(), W_OK) != 0) {
    *error = "the dictionary file " + path + " is read-only (" + std::strerror(errno) +
             "); an import could not be saved";
    qvddapi::QvDDClose();
    return false;
  }
  return true;
}

bool SaveDictionary(const std::string& path, std::string* error) {
  // The path is used only for the fallback text.
  if (qvddapi::QvDDSave() == qvddapi::DD_OK) return true;
  *error = qvddapi::QvDDLastError();
  if (error->empty()) *error = "cannot save the dictionary file " + path;
  return false;
}

}  // namespace qvdd_cli
