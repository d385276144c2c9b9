// Opening and saving the dictionary file.
#include "dictionary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qvddapi/qvddhost.h"

namespace qvdd_cli {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Open(const std::string& path, std::string* error) {
  if (qvddapi::QvDDOpen(path.c_str()) == qvddapi::DD_OK) return true;
  *error = qvddapi::QvDDLastError();
  if (error->empty()) *error = "cannot open the dictionary file " + path;
  return false;
}

}  // namespace

bool OpenDictionaryToRead(const std::string& path, std::string* error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *error = "no dictionary file " + path + " (" + std::strerror(errno) +
             "); import a file first (qvdd import FILE) or name one with --dd";
    return false;
  }
  return Open(path, error);
}

bool OpenDictionaryToImport(const std::string& path, bool* is_new, std::string* error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *error = "cannot use the dictionary file " + path + ": " + std::strerror(errno);
      return false;
    }
    const std::string folder = FolderOf(path);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
      *error = "cannot create the dictionary file " + path + ": the folder " + folder +
               " is not writable (" + std::strerror(errno) + ")";
      return false;
    }
    *is_new = true;
    if (qvddapi::QvDDNew() == qvddapi::DD_OK) return true;
    *error = qvddapi::QvDDLastError();
    return false;
  }
  *is_new = false;
  if (!Open(path, error)) return false;
  if (access(path.c_str(), W_OK) != 0) {
    *error = "the dictionary file " + path + " is read-only (" + std::strerror(errno) +
             "); an import could not be saved";
    qvddapi::QvDDClose();
    return false;
  }
  return true;
}

bool SaveDictionary(const std::string& path, bool is_new, std::string* error) {
  if (qvddapi::QvDDSave(is_new ? path.c_str() : nullptr) == qvddapi::DD_OK) return true;
  *error = qvddapi::QvDDLastError();
  if (error->empty()) *error = "cannot save the dictionary file " + path;
  return false;
}

}  // namespace qvdd_cli
