// Parsing and formatting of object paths.
#include "object_path.h"

namespace qvdd_cli {

// Works on the range between one leading '/' and one unescaped trailing '/', then splits it on
// each unescaped '/'. For example, "/a\/b/c/" gives the names "a/b" and "c". Empty text and "/"
// leave `names` empty and return true. `error` is set only on failure, and `names` may then still
// hold the names read before the fault.
bool ParseObjectPath(const std::string& text, std::vector<std::string>* names, std::string* error) {
  names->clear();
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (begin < end && text[begin] == '/') ++begin;
  // A trailing '/' is dropped unless it is escaped ("a\/").
  if (end > begin && text[end - 1] == '/') {
    std::size_t backslashes = 0;
    // Counts the backslashes just before the trailing '/', stopping at `begin`. An odd count means
    // the '/' is itself escaped. For example, "a\\/" has two, so its '/' is a separator and is
    // dropped, leaving the name "a\".
    for (std::size_t i = end - 1; i > begin && text[i - 1] == '\\'; --i) ++backslashes;
    if (backslashes % 2 == 0) --end;
  }
  if (begin == end) return true;

  std::string name;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c == '\\') {
      // Positions are 1-based in the whole text, counting the leading '/'.
      if (i + 1 >= end || (text[i + 1] != '/' && text[i + 1] != '\\')) {
        *error = "bad escape at position " + std::to_string(i + 1) +
                 " (write \"\\/\" for '/' and \"\\\\\" for '\\' in a name)";
        return false;
      }
      // The pre-increment consumes the escaped character so that the loop does not read it again.
      name += text[++i];
    } else if (c == '/') {
      // Two separators in a row, as in "a//b", fail here at position 3.
      if (name.empty()) {
        *error = "empty name at position " + std::to_string(i + 1);
        return false;
      }
      names->push_back(std::move(name));
      name.clear();
    } else {
      name += c;
    }
  }
  if (name.empty()) {
    *error = "empty name at the end";
    return false;
  }
  names->push_back(std::move(name));
  return true;
}

std::string EscapePathName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    // The inverse of ParseObjectPath's escapes: "a/b" becomes "a\/b" and "a\b" becomes "a\\b".
    if (c == '/' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string FormatObjectPath(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += '/';
    out += EscapePathName(name);
  }
  return out;
}

}  // namespace qvdd_cli
