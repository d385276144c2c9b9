// GetFileAttributes over stat().
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "qvwin32/system.h"
#include "qvwin32/text.h"

namespace {

// Windows tells a missing file in an existing folder (ERROR_FILE_NOT_FOUND)
// from a missing folder on the way (ERROR_PATH_NOT_FOUND).
DWORD MissingError(const std::string& path, int error) {
  if (error == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  if (error == EACCES) return ERROR_ACCESS_DENIED;
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat folder {};
  const std::string parent = path.substr(0, slash);
  if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (path[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat info {};
  if (stat(path, &info) != 0) {
    const int error = errno;
    SetLastError(MissingError(path, error));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Windows' read-only flag is one bit for everybody: a file nobody may write.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  return GetFileAttributesA(QvNarrow(path).c_str());
}
