/*
 * Implements the Scanner's cursor. SkipSpace moves past blanks, line ends and comments and
 * remembers where it stopped. Because of that, the readers that call it first (Peek, Accept, the
 * word and number readers) repeat no work and keep the newline flag and previous line of the first
 * skip. Doubles are read with std::from_chars and integers by hand. IsBeyondOne decides whether an
 * out-of-range double becomes the largest double or zero. The number readers record the text they
 * consumed for diagnostics, or an empty view when nothing was read.
 */
#include "src/scanner.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace dbc {
namespace {

// True when the decimal number `text` (sign, digits, fraction, exponent) is
// at least 1 in magnitude, so that a range error means overflow, not underflow.
bool IsBeyondOne(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long magnitude = 0;  // decimal exponent of the first non-zero digit
  bool found = false;
  long long position = 0;  // digits before the point, counted from the first
  bool afterPoint = false;
  long long zerosAfterPoint = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    char c = text[i];
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (!found && c == '0') {
      if (afterPoint) ++zerosAfterPoint;
      continue;
    }
    if (!found) {
      found = true;
      // Example: "0.004" skips two zeros after the point, so its 4 has magnitude -3.
      magnitude = afterPoint ? -(zerosAfterPoint + 1) : 0;
    }
    if (!afterPoint && found) ++position;
  }
  if (!found) return false;
  // Before the point, the magnitude is the digit count minus one: "120" gives 2.
  if (magnitude == 0) magnitude = position - 1;
  long long exponent = 0;
  bool negativeExponent = false;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
  }
  // Example: "0.5e1" gives -1 + 1 = 0, so the number is at least one; "9e-1" gives -1, so it is
  // not.
  return magnitude + (negativeExponent ? -exponent : exponent) >= 0;
}

}  // namespace

void Scanner::SkipSpace() {
  // Already skipped up to here: keep what the skip found.
  if (p_ == skippedTo_) return;
  // The first byte of the text counts as following a line end, so the first token is at a line
  // start.
  newlineBefore_ = p_ == begin_;
  // Taken before any line end below is counted, so this is the line where the previous token
  // ended.
  previousLine_ = line_;
  while (p_ < end_) {
    unsigned char c = static_cast<unsigned char>(*p_);
    if (Is(c, kSpace)) {
      ++p_;
    } else if (c == '\n') {
      ++p_;
      ++line_;
      newlineBefore_ = true;
    } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
      while (p_ < end_ && *p_ != '\n') ++p_;
    } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
      p_ += 2;
      while (p_ < end_ && !(*p_ == '*' && p_ + 1 < end_ && p_[1] == '/')) {
        if (*p_ == '\n') {
          ++line_;
          newlineBefore_ = true;
        }
        ++p_;
      }
      if (p_ >= end_)
        unclosedComment_ = true;
      else
        p_ += 2;
    } else {
      break;
    }
  }
  // The next call returns at once as long as the cursor has not moved.
  skippedTo_ = p_;
}

std::string_view Scanner::ReadWord() {
  SkipSpace();
  const char* start = p_;
  while (p_ < end_ && Is(static_cast<unsigned char>(*p_), kWord)) ++p_;
  // When no word byte follows, the view is empty and the cursor stays after the blanks.
  return std::string_view(start, static_cast<std::size_t>(p_ - start));
}

std::string_view Scanner::PeekWord() {
  SkipSpace();
  const char* q = p_;
  while (q < end_ && Is(static_cast<unsigned char>(*q), kWord)) ++q;
  return std::string_view(p_, static_cast<std::size_t>(q - p_));
}

bool Scanner::ReadString(std::string& out, bool& unterminated) {
  unterminated = false;
  if (Peek() != '"') return false;
  ++p_;
  out.clear();
  const char* run = p_;
  while (p_ < end_) {
    char c = *p_;
    if (c == '"') {
      out.append(run, static_cast<std::size_t>(p_ - run));
      ++p_;
      return true;
    }
    if (c == '\\' && p_ + 1 < end_ && (p_[1] == '"' || p_[1] == '\\')) {
      out.append(run, static_cast<std::size_t>(p_ - run));
      out.push_back(p_[1]);
      p_ += 2;
      run = p_;
      continue;
    }
    // Line ends inside the quotes advance line_, so the lines of later tokens stay right.
    if (c == '\n') ++line_;
    ++p_;
  }
  out.append(run, static_cast<std::size_t>(p_ - run));
  unterminated = true;
  return true;
}

NumberStatus Scanner::ReadDouble(double& value) {
  SkipSpace();
  const char* start = p_;
  const char* q = p_;
  // from_chars does not accept a leading '+', so it is stepped over here; it still appears in
  // lastNumber_, which begins at `start`.
  if (q < end_ && *q == '+') ++q;
  // A number starts with a digit, or a sign or point followed by one.
  const char* digits = q;
  if (digits < end_ && *digits == '-') ++digits;
  if (digits < end_ && *digits == '.') ++digits;
  // Example: "-.5" and ".5" pass, while a lone "." or "-x" is missing and nothing is consumed.
  if (digits >= end_ || !Is(static_cast<unsigned char>(*digits), kDigit)) {
    lastNumber_ = {};
    return NumberStatus::kMissing;
  }
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(q, end_, parsed, std::chars_format::general);
  if (ptr == q) {
    lastNumber_ = {};
    return NumberStatus::kMissing;
  }
  p_ = ptr;
  lastNumber_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
  // from_chars still moves ptr past an out-of-range number, so all of it is consumed. Example:
  // "1e999" becomes DBL_MAX and "1e-999" becomes 0.
  if (ec == std::errc::result_out_of_range) {
    bool negative = *q == '-';
    value = IsBeyondOne(std::string_view(q, static_cast<std::size_t>(ptr - q)))
                ? (negative ? -DBL_MAX : DBL_MAX)
                : 0.0;
    return NumberStatus::kClamped;
  }
  value = parsed;
  return NumberStatus::kOk;
}

NumberStatus Scanner::ReadInteger(std::int64_t& value, std::int64_t min, std::int64_t max) {
  SkipSpace();
  const char* start = p_;
  const char* q = p_;
  bool negative = false;
  if (q < end_ && (*q == '+' || *q == '-')) negative = *q++ == '-';
  const char* digits = q;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  while (q < end_ && Is(static_cast<unsigned char>(*q), kDigit)) {
    unsigned d = static_cast<unsigned>(*q - '0');
    // This tests whether magnitude * 10 + d would pass UINT64_MAX. Digits after an overflow are
    // still consumed, so the cursor ends past the number.
    if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
    magnitude = magnitude * 10 + d;
    ++q;
  }
  bool floatForm = q < end_ && (*q == '.' || *q == 'e' || *q == 'E');
  // Example: "-" or "e5" is missing, while ".5" goes on to ReadDouble.
  if (q == digits && !(floatForm && *q == '.')) {
    lastNumber_ = {};
    return NumberStatus::kMissing;
  }
  // ReadDouble rereads from `start`, since p_ has not moved. Example: "3.0" gives 3 with
  // kFloatWritten, "2.5" gives kNotInteger and "1e3" gives 1000.
  if (floatForm) {
    double d = 0;
    NumberStatus status = ReadDouble(d);
    if (status == NumberStatus::kMissing) {
      p_ = start;
      return status;
    }
    if (status == NumberStatus::kClamped || d < static_cast<double>(min) ||
        d > static_cast<double>(max))
      return NumberStatus::kOutOfRange;
    if (d != std::floor(d)) return NumberStatus::kNotInteger;
    value = static_cast<std::int64_t>(d);
    return NumberStatus::kFloatWritten;
  }
  p_ = q;
  lastNumber_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
  // A magnitude above INT64_MAX is out of range for either sign, which keeps the negation below
  // defined.
  if (overflow || magnitude > static_cast<std::uint64_t>(INT64_MAX))
    return NumberStatus::kOutOfRange;
  std::int64_t v =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (v < min || v > max) return NumberStatus::kOutOfRange;
  value = v;
  return NumberStatus::kOk;
}

std::string_view Scanner::Excerpt() {
  SkipSpace();
  const char* q = p_;
  while (q < end_ && *q != '\n' && *q != '\r' && q - p_ < 40) ++q;
  // Never cut a UTF-8 sequence in two.
  while (q > p_ && q < end_ && (static_cast<unsigned char>(*q) & 0xC0) == 0x80) --q;
  // Stepping back over continuation bytes (10xxxxxx) leaves q at the start of the sequence it
  // would have split.
  return std::string_view(p_, static_cast<std::size_t>(q - p_));
}

// The '\n' is left in place, so the next SkipSpace counts the line and sets the newline flag.
void Scanner::SkipLine() {
  while (p_ < end_ && *p_ != '\n') ++p_;
}

}  // namespace dbc
