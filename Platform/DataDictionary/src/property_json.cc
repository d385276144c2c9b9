/*
 * Writes one property as a compact JSON array [name id, index, type, value] and reads such entries
 * back. The value is spelled by its type: integers bare, doubles with a forced ".0" and with NaN
 * or infinity as quoted words, texts as escaped strings, byte vectors as a quoted hex string, text
 * lists as arrays of strings, and double arrays as [rows, cols, values...]. PropertyJsonReader
 * walks the text with the cursor at_ and skips whitespace before each token. Its Read functions
 * mirror these spellings and return false on any mismatch; pooled values are built in scratch_ and
 * stored into DecodedProp::bytes.
 */
#include "property_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qvdd {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendInt(std::string* out, std::int64_t v) {
  // A single digit skips to_chars.
  if (v >= 0 && v < 10) return out->push_back(static_cast<char>('0' + v));
  char buf[24];
  // 24 bytes hold any int64, which is at most 20 characters with its sign.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out->append(buf, r.ptr);
}

void AppendDouble(std::string* out, double v) {
  if (std::isnan(v)) {
    *out += "\"NaN\"";
  } else if (std::isinf(v)) {
    *out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    char buf[40];
    // The end is set two bytes short to leave room for the ".0" appended below.
    auto r = std::to_chars(buf, buf + sizeof buf - 2, v);
    // "2.0", not "2": SQL readers then see a real number, not an integer.
    if (std::find_if(buf, r.ptr, [](char c) { return c == '.' || c == 'e'; }) == r.ptr) {
      *r.ptr++ = '.';
      *r.ptr++ = '0';
    }
    out->append(buf, r.ptr);
  }
}

// A JSON string of the bytes: quote, backslash and control characters are
// escaped, everything else (also bytes that are not UTF-8) is copied.
void AppendString(std::string* out, std::string_view s) {
  out->push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Bytes from 0x20 up, other than quote and backslash, stay in the current run and are copied
    // in one append.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out->append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\t':
        *out += "\\t";
        break;
      case '\r':
        *out += "\\r";
        break;
      default:
        *out += "\\u00";
        out->push_back(kHexDigits[c >> 4]);
        out->push_back(kHexDigits[c & 15]);
        break;
    }
  }
  out->append(s.data() + run, s.size() - run);
  out->push_back('"');
}

void AppendHex(std::string* out, std::string_view s) {
  const std::size_t start = out->size();
  // The string grows once by two digits per byte plus two quotes; "\x0a\xff" becomes "0aff" in
  // quotes.
  out->resize(start + 2 * s.size() + 2);
  char* at = out->data() + start;
  *at++ = '"';
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    *at++ = kHexDigits[c >> 4];
    *at++ = kHexDigits[c & 15];
  }
  *at = '"';
}

// Texts each ended by a zero byte, as an array of strings.
void AppendTextList(std::string* out, std::string_view s) {
  out->push_back('[');
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find('\0', start);
    if (end == std::string_view::npos) end = s.size();
    // The comma goes before every text but the first. An empty text in the middle, as in
    // "a\0\0b\0", still gives "" in the array.
    if (start) out->push_back(',');
    AppendString(out, s.substr(start, end - start));
    start = end + 1;
  }
  out->push_back(']');
}

// rows and cols (two 32-bit numbers) and then the doubles.
void AppendArray(std::string* out, std::string_view s) {
  std::uint32_t rows = 0, cols = 0;
  // Fewer than 8 bytes are written as rows and cols of 0.
  if (s.size() >= 8) {
    std::memcpy(&rows, s.data(), 4);
    std::memcpy(&cols, s.data() + 4, 4);
  }
  out->push_back('[');
  AppendInt(out, rows);
  out->push_back(',');
  AppendInt(out, cols);
  // Only whole doubles are written; bytes left over after the last whole double are ignored.
  for (std::size_t at = 8; at + sizeof(double) <= s.size(); at += sizeof(double)) {
    double v;
    std::memcpy(&v, s.data() + at, sizeof v);
    out->push_back(',');
    AppendDouble(out, v);
  }
  out->push_back(']');
}

void AppendUtf8(std::string* out, std::uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The range an integer property value of `type` may hold.
bool InRange(PType type, std::int64_t v) {
  // Types other than Int8 and Int32 take 0..UINT32_MAX, so -1 fails for a handle.
  switch (type) {
    case PType::Int8:
      return v >= INT8_MIN && v <= INT8_MAX;
    case PType::Int32:
      return v >= INT32_MIN && v <= INT32_MAX;
    default:  // unsigned 32-bit numbers and handles
      return v >= 0 && v <= UINT32_MAX;
  }
}

}  // namespace

// Writes the decimal digits of v at `at`; returns the end.
static char* PutInt(char* at, std::int64_t v) {
  // The caller leaves at least 20 bytes at `at` for the digits.
  if (v >= 0 && v < 10) {
    *at = static_cast<char>('0' + v);
    return at + 1;
  }
  return std::to_chars(at, at + 20, v).ptr;
}

void AppendPropertyJson(std::string* out, std::int64_t name_id, const Prop& p, const Store& s) {
  // The entry's numbers (and a scalar value) go through a buffer on the
  // stack and into the text in one append: a save writes millions of them.
  char buf[96];
  // Four integers with separators and brackets take at most 86 bytes, which fits the 96-byte
  // buffer.
  char* at = buf;
  // out must not be empty. The comma is left out only right after '[', so the first entry of a
  // list gets none.
  if (out->back() != '[') *at++ = ',';
  *at++ = '[';
  at = PutInt(at, name_id);
  *at++ = ',';
  at = PutInt(at, p.index);
  *at++ = ',';
  at = PutInt(at, static_cast<int>(p.type));
  *at++ = ',';
  // Integer types are written whole in the single append; only doubles and pooled values continue
  // below.
  if (!IsPooled(p.type) && p.type != PType::Double) {
    at = PutInt(at, p.value.i);
    *at++ = ']';
    out->append(buf, at);
    return;
  }
  out->append(buf, at);
  switch (p.type) {
    case PType::Text:
      AppendString(out, s.Pooled(p.value.slot));
      break;
    case PType::Bytes:
      AppendHex(out, s.Pooled(p.value.slot));
      break;
    case PType::TextList:
      AppendTextList(out, s.Pooled(p.value.slot));
      break;
    case PType::DoubleArray:
      AppendArray(out, s.Pooled(p.value.slot));
      break;
    default:
      AppendDouble(out, p.value.d);
      break;
  }
  out->push_back(']');
}

bool PropertyJsonReader::ReadEntry(DecodedProp* p) {
  std::int64_t index, type;
  // Index must be 0..UINT32_MAX and type 1..DoubleArray. Each field needs its comma, or the entry
  // is rejected.
  if (!Accept('[') || !ReadInteger(&p->name_id) || !Accept(',') || !ReadInteger(&index) ||
      index < 0 || index > UINT32_MAX || !Accept(',') || !ReadInteger(&type) || type < 1 ||
      type > static_cast<int>(PType::DoubleArray) || !Accept(','))
    return false;
  p->index = static_cast<std::uint32_t>(index);
  p->type = static_cast<PType>(type);
  return ReadValue(p) && Accept(']');
}

bool PropertyJsonReader::ReadValue(DecodedProp* p) {
  // Every pooled value starts from an empty buffer, whose capacity is reused from entry to entry.
  scratch_.clear();
  bool ok;
  switch (p->type) {
    case PType::Text:
      ok = ReadString(&scratch_);
      break;
    case PType::Bytes:
      ok = ReadHex(&scratch_);
      break;
    case PType::TextList:
      ok = ReadTextList(&scratch_);
      break;
    case PType::DoubleArray:
      ok = ReadArray(&scratch_);
      break;
    case PType::Double:
      return ReadDouble(&p->d);
    default:
      // An integer must also fit its type, checked by InRange.
      return ReadInteger(&p->i) && InRange(p->type, p->i);
  }
  p->bytes = scratch_;
  return ok;
}

template <typename T>
bool PropertyJsonReader::ReadNumber(T* out) {
  SkipSpace();
  const char* end = text_.data() + text_.size();
  // from_chars takes no leading '+' or space, hence SkipSpace first. A value out of range sets ec
  // and fails.
  auto r = std::from_chars(text_.data() + at_, end, *out);
  if (r.ec != std::errc()) return false;
  at_ = static_cast<std::size_t>(r.ptr - text_.data());
  return true;
}

bool PropertyJsonReader::ReadInteger(std::int64_t* out) { return ReadNumber(out); }

bool PropertyJsonReader::ReadDouble(double* out) {
  SkipSpace();
  // Only the three quoted words that AppendDouble writes are accepted as non-numbers.
  if (at_ < text_.size() && text_[at_] == '"') {
    std::string word;
    if (!ReadString(&word)) return false;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (word == "NaN")
      *out = std::numeric_limits<double>::quiet_NaN();
    else if (word == "Infinity")
      *out = kInf;
    else if (word == "-Infinity")
      *out = -kInf;
    else
      return false;
    return true;
  }
  return ReadNumber(out);
}

bool PropertyJsonReader::ReadString(std::string* out) {
  if (!Accept('"')) return false;
  // Copies the runs between escapes in one append each. Text that ends before the closing quote
  // fails.
  std::size_t run = at_;
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != '"' && c != '\\') {
      ++at_;
      continue;
    }
    out->append(text_.data() + run, at_ - run);
    ++at_;
    if (c == '"') return true;
    if (!ReadEscape(out)) return false;
    run = at_;
  }
  return false;
}

// The escape after a backslash; \uXXXX becomes the character's UTF-8 bytes.
bool PropertyJsonReader::ReadEscape(std::string* out) {
  if (at_ >= text_.size()) return false;
  const char e = text_[at_++];
  static constexpr char kFrom[] = "nrtbf\"\\/";
  static constexpr char kTo[] = "\n\r\t\b\f\"\\/";
  // On a zero byte, strchr finds the terminating zero of kFrom, so the check on e turns away a NUL
  // after the backslash.
  if (const char* hit = std::strchr(kFrom, e); hit && e) {
    out->push_back(kTo[hit - kFrom]);
    return true;
  }
  if (e != 'u') return false;
  std::uint32_t cp = 0;
  for (int k = 0; k < 4; ++k) {
    const int h = at_ < text_.size() ? HexValue(text_[at_++]) : -1;
    if (h < 0) return false;
    cp = cp << 4 | static_cast<std::uint32_t>(h);
  }
  AppendUtf8(out, cp);
  return true;
}

bool PropertyJsonReader::ReadHex(std::string* out) {
  std::string digits;
  // An odd number of digits, or any digit that is not hex, fails.
  if (!ReadString(&digits) || digits.size() % 2) return false;
  for (std::size_t k = 0; k < digits.size(); k += 2) {
    int hi = HexValue(digits[k]), lo = HexValue(digits[k + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi << 4 | lo));
  }
  return true;
}

bool PropertyJsonReader::ReadTextList(std::string* out) {
  if (!Accept('[')) return false;
  // [] gives empty bytes. Otherwise each text is followed by a zero byte, which is the form
  // AppendTextList reads.
  if (Accept(']')) return true;
  do {
    if (!ReadString(out)) return false;
    out->push_back('\0');
  } while (Accept(','));
  return Accept(']');
}

bool PropertyJsonReader::ReadArray(std::string* out) {
  std::int64_t rows, cols;
  if (!Accept('[') || !ReadInteger(&rows) || !InRange(PType::UInt32, rows) || !Accept(',') ||
      !ReadInteger(&cols) || !InRange(PType::UInt32, cols))
    return false;
  const auto r = static_cast<std::uint32_t>(rows), c = static_cast<std::uint32_t>(cols);
  out->append(reinterpret_cast<const char*>(&r), 4);
  out->append(reinterpret_cast<const char*>(&c), 4);
  std::uint64_t count = 0;
  while (Accept(',')) {
    double v;
    if (!ReadDouble(&v)) return false;
    out->append(reinterpret_cast<const char*>(&v), sizeof v);
    ++count;
  }
  // The product is taken in 64 bits so that it cannot wrap. [2,3,...] needs exactly six doubles.
  return Accept(']') && count == std::uint64_t(r) * c;
}

void PropertyJsonReader::SkipSpace() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
    ++at_;
}

bool PropertyJsonReader::Accept(char c) {
  SkipSpace();
  if (at_ < text_.size() && text_[at_] == c) {
    ++at_;
    return true;
  }
  return false;
}

// Trailing whitespace is skipped before the cursor is checked against the end.
bool PropertyJsonReader::AtEnd() {
  SkipSpace();
  return at_ == text_.size();
}

}  // namespace qvdd
