/*
 * Reads regedit-style registry text into a Registry and writes a Registry back out in the same
 * form. ParseRegistryFile drops a UTF-8 byte-order mark or converts byte-order-marked UTF-16 to
 * UTF-8, then a Parser checks that the text is UTF-8 and reads it line by line. A key line makes
 * its key current, creating missing keys, and each value line stores into that current key. The
 * Parser's read position and line count are used by NextLine, ParseHexBytes and Fail, so continued
 * hex lines advance them and errors name the right line. FormatRegistryFile writes the header and
 * then each hive, depth first, in the forms the parser reads back.
 */
#include "reg_file.h"

#include <cstdio>

#include "qvwin32/registry.h"
#include "qvwin32/text.h"

namespace qvwin32 {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// The length is measured after QvWiden, so it counts wide characters, not UTF-8 bytes.
constexpr std::size_t kMaxKeyNameLength = 255;  // characters, as on Windows

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    // Only ASCII capitals are folded and `prefix` is not folded at all, so callers must pass it in
    // lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    if (c != prefix[i]) return false;
  }
  return true;
}

// Parses 1 to 8 hex digits making up all of `digits`.
bool ParseHexNumber(std::string_view digits, DWORD* value) {
  // At most 8 digits keep the value within 32 bits, so no shift loses bits; "1f" gives 31.
  if (digits.empty() || digits.size() > 8) return false;
  *value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    *value = (*value << 4) | static_cast<DWORD>(d);
  }
  return true;
}

// The offset of the first byte of `s` that is not part of well-formed UTF-8, or
// npos.
std::size_t FindInvalidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    // C0, C1 and F5 to FF are never leads: the first two could only start overlong forms of ASCII,
    // and the rest would lie above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, cp = lead & 0x07;
    } else {
      return i;
    }
    // The sequence needs bytes i+1 to i+extra; with size 2, i 0 and extra 2 the last one is
    // missing.
    if (i + extra >= s.size()) return i;  // truncated sequence
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, code points above U+10FFFF and UTF-16
    // surrogates.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += extra + 1;
  }
  return std::string_view::npos;
}

// Reads the lines of a registry file and builds the registry from them.
class Parser {
 public:
  // Both the text and the file name are held by reference, so they must outlive the parser.
  Parser(std::string_view text, const std::string& file_name, Registry* registry)
      : text_(text), file_name_(file_name), registry_(registry) {}

  // file := header-line { blank-line | comment-line | key-line | value-line }
  bool Run(std::string* error);

 private:
  // The next line without its end ("\n" or "\r\n"); false at the end of the text.
  bool NextLine(std::string_view* line);
  bool Fail(const std::string& what);

  // key-line := "[" root { "\" name } "]"
  bool ParseKeyLine(std::string_view line);
  // value-line := ( "@" | quoted ) "=" ( quoted | "dword:" hex{1,8} | "hex" [ "(" hex{1,8} ")" ]
  // ":" bytes )
  bool ParseValueLine(std::string_view line);
  // quoted := '"' { char | "\\" | '\"' } '"'; consumes it from the front of *rest.
  bool ParseQuoted(std::string_view* rest, std::string* text);
  // bytes := [ byte { "," byte } ], where a line may end in "\" to continue on the next.
  bool ParseHexBytes(std::string_view rest, std::string* bytes);

  std::string_view text_;
  const std::string& file_name_;
  Registry* registry_;
  std::size_t position_ = 0;
  int line_number_ = 0;
  std::string error_;
  // Stays null until a key line succeeds; value lines check it.
  RegKey* key_ = nullptr;  // the key of the last key line
};

bool Parser::NextLine(std::string_view* line) {
  if (position_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos) end = text_.size();
  *line = text_.substr(position_, end - position_);
  // Drops the carriage return so CRLF files read like LF files.
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  // After a last line with no newline this is one past the end, which the check above treats as
  // the end.
  position_ = end + 1;
  ++line_number_;
  return true;
}

bool Parser::Fail(const std::string& what) {
  // The line number is that of the line read last, which may be a continuation line of a hex
  // value.
  error_ = file_name_ + ":" + std::to_string(line_number_) + ": " + what;
  return false;
}

bool Parser::Run(std::string* error) {
  const std::size_t bad = FindInvalidUtf8(text_);
  if (bad != std::string_view::npos) {
    position_ = 0;
    std::string_view line;
    while (NextLine(&line) && position_ <= bad) {
    }
    Fail("invalid UTF-8 (the file must be UTF-8 text)");
    *error = error_;
    return false;
  }
  // Text of blanks and line breaks only needs no header and leaves the registry unchanged.
  if (text_.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;  // empty

  std::string_view line;
  NextLine(&line);
  // Fail records the message and returns false, so `ok` becomes false.
  bool ok =
      Trim(line) == kHeader || Fail("expected \"" + std::string(kHeader) + "\" as the first line");
  while (ok && NextLine(&line)) {
    line = Trim(line);
    // Lines are trimmed first, so indented keys, values and comments are accepted.
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      ok = ParseKeyLine(line);
    } else if (line.front() == '"' || line.front() == '@') {
      ok = ParseValueLine(line);
    } else {
      ok = Fail("expected a key line \"[...]\", a value line or a comment");
    }
  }
  if (!ok) *error = error_;
  return ok;
}

bool Parser::ParseKeyLine(std::string_view line) {
  // "[" alone fails here; "[]" passes but then fails on its empty key name.
  if (line.back() != ']' || line.size() < 2) return Fail("expected ']' at the end of the key line");
  const std::string_view path = line.substr(1, line.size() - 2);
  if (!path.empty() && path.front() == '-')
    return Fail("deleting a key (\"[-...]\") is not supported in the registry file");
  std::size_t start = 0;
  // Null marks that the next name is the hive's root name rather than a subkey.
  key_ = nullptr;
  while (true) {
    // For the last name find returns npos, and min turns it into the end of the path.
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    if (name.empty()) return Fail("empty key name in \"" + std::string(path) + "\"");
    if (key_ == nullptr) {
      Hive hive;
      bool classes_root;
      // A root name that stands for the classes root is placed under Software\Classes of its hive,
      // creating both keys when they are missing.
      if (!HiveFromName(name, &hive, &classes_root))
        return Fail("unknown root key \"" + std::string(name) + "\"");
      key_ = &registry_->root(hive);
      bool created;
      if (classes_root)
        key_ = key_->AddSubKey("Software", &created)->AddSubKey("Classes", &created);
    } else {
      if (QvWiden(name).size() > kMaxKeyNameLength)
        return Fail("key name longer than 255 characters: \"" + std::string(name) + "\"");
      bool created;
      // An existing subkey is reused, so repeated key lines for one path add to the same key.
      key_ = key_->AddSubKey(name, &created);
    }
    if (end == path.size()) return true;
    start = end + 1;
  }
}

bool Parser::ParseQuoted(std::string_view* rest, std::string* text) {
  text->clear();
  // Starts at 1 to skip the opening quote; callers reach this only when the front is '"'.
  for (std::size_t i = 1; i < rest->size(); ++i) {
    const char c = (*rest)[i];
    if (c == '"') {
      rest->remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      // A backslash as the last character reads as '\0' and is reported as an unknown escape with
      // nothing after it.
      const char next = i + 1 < rest->size() ? (*rest)[i + 1] : '\0';
      if (next != '\\' && next != '"') {
        return Fail(std::string("unknown escape \"\\") + (next ? std::string(1, next) : "") +
                    "\" (only \\\\ and \\\" are allowed)");
      }
      *text += next;
      ++i;
      continue;
    }
    *text += c;
  }
  // Quoted strings cannot span lines, so this is reached whenever the line ends before the closing
  // quote.
  return Fail("missing '\"' at the end of the string");
}

bool Parser::ParseHexBytes(std::string_view rest, std::string* bytes) {
  // Tracks a trailing comma: "01,02," ending the line is an error, while "01,02,\" continues on
  // the next line.
  bool after_comma = false;
  bool after_byte = false;
  while (true) {
    rest = TrimLeft(rest);
    if (rest.empty()) {
      if (after_comma)
        return Fail("expected a hex byte after ',' (end a continued line with '\\')");
      return true;
    }
    if (rest.front() == '\\') {
      // The backslash must be the last thing on the line; the next raw line then replaces `rest`,
      // and the line count moves with it.
      if (!Trim(rest.substr(1)).empty()) return Fail("unexpected text after '\\'");
      if (!NextLine(&rest)) return Fail("the file ends inside a continued hex value");
      continue;
    }
    if (after_byte) {
      if (rest.front() != ',') return Fail("expected ',' between hex bytes");
      rest.remove_prefix(1);
      after_byte = false;
      after_comma = true;
      continue;
    }
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 3 && HexDigit(rest[digits]) >= 0) ++digits;
    // An empty list, "hex:" with nothing after it, ends the loop early and yields empty data.
    if (digits == 0 || digits > 2) return Fail("expected a hex byte (\"00\" to \"ff\")");
    DWORD value;
    // This cannot fail: there are one or two digits and each is a hex digit.
    ParseHexNumber(rest.substr(0, digits), &value);
    *bytes += static_cast<char>(value);
    rest.remove_prefix(digits);
    after_byte = true;
    after_comma = false;
  }
}

bool Parser::ParseValueLine(std::string_view line) {
  if (key_ == nullptr) return Fail("value line before the first key line");
  std::string name;
  std::string_view rest = line;
  // '@' is the default value, stored under the empty name.
  if (rest.front() == '@') {
    rest.remove_prefix(1);
  } else if (!ParseQuoted(&rest, &name)) {
    return false;
  }
  rest = TrimLeft(rest);
  if (rest.empty() || rest.front() != '=') return Fail("expected '=' after the value name");
  rest = TrimLeft(rest.substr(1));

  DWORD type;
  std::string data;
  if (!rest.empty() && rest.front() == '"') {
    std::string text;
    if (!ParseQuoted(&rest, &text)) return false;
    if (!Trim(rest).empty()) return Fail("unexpected text after the string");
    type = REG_SZ;
    // Stored as UTF-16 bytes with two zero bytes as terminator; "ab" becomes 61 00 62 00 00 00.
    data = Utf16Bytes(text);
    data.append(2, '\0');
  } else if (!rest.empty() && rest.front() == '-') {
    return Fail("deleting a value (\"=-\") is not supported in the registry file");
  } else if (StartsWithNoCase(rest, "dword:")) {
    DWORD number;
    // "dword:12345678" is stored as the bytes 78 56 34 12, lowest byte first.
    if (!ParseHexNumber(Trim(rest.substr(6)), &number))
      return Fail("expected 1 to 8 hex digits after \"dword:\"");
    type = REG_DWORD;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((number >> (8 * i)) & 0xFF);
  } else if (StartsWithNoCase(rest, "hex")) {
    rest.remove_prefix(3);
    type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      // The number in the parentheses becomes the value type itself, so "hex(7):" gives type 7;
      // "hex():" fails because no digits were given.
      if (close == std::string_view::npos || !ParseHexNumber(rest.substr(1, close - 1), &type))
        return Fail("expected a hex type number in \"hex(...)\"");
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return Fail("expected ':' after \"hex\"");
    // The bytes are stored as given, whatever the type.
    if (!ParseHexBytes(rest.substr(1), &data)) return false;
  } else {
    // Shows at most the first 20 characters of the data.
    return Fail("unknown value data \"" + std::string(rest.substr(0, 20)) +
                "\" (expected \"text\", dword:, hex: or hex(N):)");
  }
  key_->SetValue(name, type, std::move(data));  // a repeated name replaces the data
  return true;
}

// Formatting.

void AppendEscaped(std::string_view text, std::string* out) {
  *out += '"';
  for (char c : text) {
    // Escapes exactly the two characters ParseQuoted accepts after a backslash.
    if (c == '\\' || c == '"') *out += '\\';
    *out += c;
  }
  *out += '"';
}

// The text of REG_SZ data that a quoted string can hold: one terminating zero,
// no other, no line breaks and well-formed UTF-16.
bool QuotableText(const std::string& data, std::string* text) {
  // Needs whole UTF-16 units and room for the terminator.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::u16string units = Utf16Units(data);
  // The parser always adds a terminator, so only data that ends in one comes back unchanged
  // through a quoted string.
  if (units.back() != 0) return false;
  units.pop_back();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // An inner zero could not survive the parser's added terminator, and a line break would split
    // the value line.
    if (u == 0 || u == '\r' || u == '\n') return false;
    // A high surrogate must be followed by a low one; unpaired surrogates have no UTF-8 form.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return false;
    }
  }
  *text = QvFromUtf16(units);
  return true;
}

// "hex(N):" and the bytes, wrapped like regedit wraps them: lines of at most 80
// characters, continued with "\" and indented by two spaces.
void AppendHex(std::string_view prefix, const std::string& data, std::size_t line_start,
               std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  *out += prefix;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    *out += kDigits[byte >> 4];
    *out += kDigits[byte & 0xF];
    if (i + 1 == data.size()) break;
    *out += ',';
    // Checked after each comma, so a full line ends in "," followed by the "\" continuation.
    if (out->size() - line_start >= 76) {
      *out += "\\\n  ";
      // Counts the two-space indent as part of the new line's width.
      line_start = out->size() - 2;
    }
  }
}

void AppendValue(const RegValue& value, std::string* out) {
  // AppendHex measures the first line from here, so the name and '=' count toward its width.
  const std::size_t line_start = out->size();
  if (value.name.empty()) {
    *out += '@';
  } else {
    AppendEscaped(value.name, out);
  }
  *out += '=';
  std::string text;
  // REG_SZ data that cannot be quoted falls to the last branch and is written as hex with its own
  // type number, which the parser reads back as the same type and bytes.
  if (value.type == REG_SZ && QuotableText(value.data, &text)) {
    AppendEscaped(text, out);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number = 0;
    // Rebuilds the number from its four bytes, lowest first, the reverse of the parser's order.
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    char buffer[16];
    // "dword:" plus eight digits and the zero need 15 of the 16 bytes.
    std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
    *out += buffer;
  } else if (value.type == REG_BINARY) {
    AppendHex("hex:", value.data, line_start, out);
  } else {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    AppendHex(prefix, value.data, line_start, out);
  }
  *out += '\n';
}

// Writes `key` and the keys below it. A hive's root gets a key line only when it
// holds values; every other key gets one, so that empty keys are kept.
void AppendKey(const RegKey& key, std::string* path, bool is_root, std::string* out) {
  // A skipped root still has its subkeys written, each with its full path.
  if (!is_root || !key.values().empty()) {
    *out += "\n[";
    *out += *path;
    *out += "]\n";
    for (const RegValue& value : key.values()) AppendValue(value, out);
  }
  // Subkeys come out in the container's order but are written under their own names.
  for (const auto& [folded, sub_key] : key.sub_keys()) {
    const std::size_t length = path->size();
    *path += '\\';
    *path += sub_key->name();
    AppendKey(*sub_key, path, false, out);
    // Cuts the path back so the next sibling gets the right prefix.
    path->resize(length);
  }
}

}  // namespace

bool ParseRegistryFile(std::string_view text, const std::string& file_name, Registry* registry,
                       std::string* error) {
  std::string converted;
  // Drops the UTF-8 byte-order mark.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  } else if (text.size() >= 2 && text.substr(0, 2) == "\xFF\xFE") {
    // Text that starts with FF FE is read as little-endian UTF-16 and converted to UTF-8 before
    // parsing.
    if (text.size() % 2 != 0) {
      *error = file_name + ":1: a UTF-16 file must have an even number of bytes";
      return false;
    }
    // `text` now points into `converted`, which lives until Run returns.
    converted = QvFromUtf16(Utf16Units(text.substr(2)));
    text = converted;
  }
  return Parser(text, file_name, registry).Run(error);
}

std::string FormatRegistryFile(const Registry& registry) {
  // Always starts with the header, so even an empty registry reads back.
  std::string out(kHeader);
  out += '\n';
  for (int i = 0; i < kHiveCount; ++i) {
    const Hive hive = static_cast<Hive>(i);
    std::string path = HiveName(hive);
    AppendKey(registry.root(hive), &path, true, &out);
  }
  return out;
}

}  // namespace qvwin32
