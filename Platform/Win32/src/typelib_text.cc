// The ".tlb" text form of a type library: a magic first line, then one
// "key = value" line per attribute; blank lines and lines starting with '#'
// are ignored.
#include <charconv>
#include <set>

#include "com_strings.h"
#include "qvwin32/text.h"
#include "typelib_description.h"

namespace qvwin32_com {
namespace {

// Stores `text` as the error and returns false.
bool Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return false;
}

// Strips spaces, tabs and carriage returns from both ends, but not newlines. Lines are split only
// at '\n', so removing '\r' is what lets files with CRLF line endings parse.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole unsigned number, decimal or "0x" hexadecimal, at most `max`.
bool ParseNumber(std::string_view text, std::uint64_t max, std::uint64_t* value) {
  int base = 10;
  // The size test keeps a bare "0x" in base 10. from_chars then stops after the "0", and the end
  // check below rejects it. "0x1F" drops its prefix and reads as 31 in base 16.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // Rejects the whole text unless every character was consumed, so "12ab" fails rather than giving
  // 12. Also rejects an empty text left after "0x", a value too big for 64 bits, and any value
  // above `max`. from_chars takes no sign or leading blank, so those fail too.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v > max) {
    return false;
  }
  *value = v;
  return true;
}

// "major.minor", both decimal 0..65535.
bool ParseVersion(std::string_view text, WORD* major, WORD* minor) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  std::uint64_t a = 0, b = 0;
  // ParseNumber alone would accept "0x10" as hex. This check limits each half to plain decimal
  // digits: "1.0x1" and "1.2.3" (minor "2.3") both fail.
  const auto decimal = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!decimal(text.substr(0, dot)) || !decimal(text.substr(dot + 1)) ||
      !ParseNumber(text.substr(0, dot), 0xFFFF, &a) ||
      !ParseNumber(text.substr(dot + 1), 0xFFFF, &b)) {
    return false;
  }
  *major = static_cast<WORD>(a);
  *minor = static_cast<WORD>(b);
  return true;
}

bool ParseSyskind(std::string_view text, SYSKIND* syskind) {
  // Names are compared exactly and case-sensitively: "Win32" is not accepted.
  static constexpr struct {
    std::string_view name;
    SYSKIND value;
  } kNames[] = {{"win16", SYS_WIN16}, {"win32", SYS_WIN32}, {"mac", SYS_MAC}, {"win64", SYS_WIN64}};
  for (const auto& entry : kNames) {
    if (text == entry.name) {
      *syskind = entry.value;
      return true;
    }
  }
  return false;
}

// Applies one "key = value" line; false with `error` (without the line
// number) when the key is unknown or the value malformed.
bool ApplyAttribute(std::string_view key, std::string_view value, TypeLibDescription* out,
                    std::string* error) {
  // Scratch value shared by the numeric keys. Each key writes its field only after its value has
  // parsed.
  std::uint64_t number = 0;
  if (key == "name") {
    if (value.empty()) return Fail(error, "the name is empty");
    out->name = QvWiden(value);
  } else if (key == "libid") {
    if (!ParseGuid(QvWiden(value), &out->attr.guid)) {
      return Fail(error, "libid is not a braced GUID");
    }
  } else if (key == "version") {
    if (!ParseVersion(value, &out->attr.wMajorVerNum, &out->attr.wMinorVerNum)) {
      return Fail(error, "version is not 'major.minor' (0 to 65535 each)");
    }
  } else if (key == "lcid") {
    // An lcid may use the full 32-bit range, in decimal or 0x hex.
    if (!ParseNumber(value, 0xFFFFFFFFu, &number)) return Fail(error, "lcid is no number");
    out->attr.lcid = static_cast<LCID>(number);
  } else if (key == "syskind") {
    if (!ParseSyskind(value, &out->attr.syskind)) {
      return Fail(error, "syskind is none of win16, win32, mac, win64");
    }
  } else if (key == "flags") {
    if (!ParseNumber(value, 0xFFFF, &number)) return Fail(error, "flags is no number up to 65535");
    out->attr.wLibFlags = static_cast<WORD>(number);
  } else if (key == "helpstring") {
    // An empty help string is allowed. has_help_string records that the key was given at all, so
    // an empty value differs from an absent key.
    out->help_string = QvWiden(value);
    out->has_help_string = true;
  } else {
    // The error names the key as written, so an empty key (a line such as " = x") reads "unknown
    // key ''".
    return Fail(error, "unknown key '" + std::string(key) + "'");
  }
  return true;
}

}  // namespace

// Fills `out` from scratch on every call; a failure leaves `out` partly filled.
bool ParseTypeLibText(std::string_view text, TypeLibDescription* out, std::string* error) {
  *out = TypeLibDescription{};
  // syskind is optional and defaults to win32. The other optional keys keep what the reset above
  // left.
  out->attr.syskind = SYS_WIN32;
  // Removes the byte-order mark before the first line is read, so the magic comparison still
  // matches in files saved with one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte-order mark
  // The transparent comparator lets the required-key check below look up a const char* without
  // building a std::string.
  std::set<std::string, std::less<>> seen;
  int line_number = 0;
  bool magic_seen = false;
  while (!text.empty()) {
    // With no further '\n', substr takes the rest of the text and remove_prefix consumes all of
    // it, so a last line without a newline is still parsed. A text ending in '\n' stops without an
    // extra empty line.
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (!magic_seen) {
      if (line != kTypeLibTextMagic) return Fail(error, where + "expected 'QVTYPELIB 1'");
      magic_seen = true;
      continue;
    }
    // A comment must start its line after trimming; a '#' inside a value stays part of the value.
    if (line.empty() || line.front() == '#') continue;
    // Splits at the first '=' only, so a value such as a help string may itself contain '='.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return Fail(error, where + "expected 'key = value'");
    const std::string_view key = Trim(line.substr(0, equals));
    // Duplicates are caught before the value is parsed, so a second "name" fails even if both
    // values are valid.
    if (!seen.insert(std::string(key)).second) {
      return Fail(error, where + "'" + std::string(key) + "' given twice");
    }
    std::string problem;
    // ApplyAttribute reports without a line number; the "line N: " prefix is added here.
    if (!ApplyAttribute(key, Trim(line.substr(equals + 1)), out, &problem)) {
      return Fail(error, where + problem);
    }
  }
  // Reached only for an empty text, or one holding just the byte-order mark, because the loop
  // never ran.
  if (!magic_seen) return Fail(error, "line 1: expected 'QVTYPELIB 1'");
  // Only these three keys are required. A file with just the magic line and a name passes the loop
  // but fails here with "'libid' is missing".
  for (const char* required : {"name", "libid", "version"}) {
    if (seen.count(required) == 0) return Fail(error, std::string("'") + required + "' is missing");
  }
  return true;
}

}  // namespace qvwin32_com
