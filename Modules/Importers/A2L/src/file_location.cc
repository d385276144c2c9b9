/*
 * Turns an A2L path into its full path, name, directory and local modification date.
 * CurrentDirectory gives the absolute prefix for a bare name, and FileDate reads the date from the
 * opened file.
 */
#include "src/file_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

namespace {

// Modification time of the opened file as local time; false when its status
// cannot be read.
bool FileDate(std::FILE* file, std::string* out) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return false;
  struct tm local;
  if (localtime_r(&status.st_mtime, &local) == nullptr) return false;
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  *out = text;
  return true;
}

}  // namespace

bool CurrentDirectory(std::string* out) {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a too-small buffer (ERANGE) is retried, doubling from 256 bytes; the last size tried is
    // 2 MiB, since any size above 1 MiB gives up after failing.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return false;
    buffer.resize(buffer.size() * 2);
  }
  *out = buffer.data();
  while (out->size() > 1 && out->back() == '/') out->pop_back();
  return true;
}

bool LocateA2LFile(const std::string& path, A2LFileLocation* out) try {
  // Both separators count, so "a\b/c.a2l" splits after the '/' into name "c.a2l" and directory
  // "a\b/".
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) {
    out->path = path;
    out->name = path.substr(separator + 1);
    out->directory = path.substr(0, separator + 1);
  } else {
    std::string current;
    if (!CurrentDirectory(&current)) return false;
    out->path = current + "/" + path;
    out->name = path;
    out->directory = current;
  }
  out->date.clear();
  std::FILE* file = std::fopen(out->path.c_str(), "rb");
  // A file that cannot be opened keeps an empty date and is still located; the import run checks
  // existence separately.
  if (file == nullptr) return true;
  const bool ok = FileDate(file, &out->date);
  std::fclose(file);
  return ok;
} catch (const std::bad_alloc&) {
  return false;
}
