// Decoding of whole description files to UTF-8: UTF-16 with a byte order mark,
// UTF-8 with or without one, and Windows code page 1252 for everything else.
#include <cstdint>
#include <cstring>

#include "qvwin32/text.h"
#include "utf16_units.h"

namespace {

// Length of the valid UTF-8 sequence of at least two bytes at p (at most n
// bytes available), 0 when it is invalid.
std::size_t MultiByteSequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char lead = p[0];
  std::size_t len;
  std::uint32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}

bool StartsWith(const std::string& bytes, std::string_view prefix) {
  return std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

}  // namespace

bool QvIsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Description files are mostly ASCII: skip it eight bytes at a time.
    while (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = MultiByteSequenceLength(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool QvConvertUtf16WithBom(std::string& bytes) {
  const bool little_endian = StartsWith(bytes, "\xFF\xFE");
  if (!little_endian && !StartsWith(bytes, "\xFE\xFF")) return false;
  // Unit i of the text is bytes 2i+2 and 2i+3: the byte order mark goes.
  auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i + 2]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 3]);
    return little_endian ? (second << 8 | first) : (first << 8 | second);
  };
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 1);
  QvAppendUtf16Units(bytes.size() / 2 - 1, unit, out);
  bytes.swap(out);
  return true;
}

bool QvDropUtf8Bom(std::string& bytes) {
  if (!StartsWith(bytes, "\xEF\xBB\xBF")) return false;
  bytes.erase(0, 3);
  return true;
}

void QvCp1252ToUtf8(std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  char buf[4];
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80)
      out.push_back(c);
    else
      out.append(buf, QvEncodeUtf8(QvCp1252ToCodePoint(static_cast<unsigned char>(c)), buf));
  }
  bytes.swap(out);
}

QvTextForm QvPrepareText(std::string& bytes) {
  if (QvConvertUtf16WithBom(bytes)) return QvTextForm::kUtf16WithBom;
  const bool bom = QvDropUtf8Bom(bytes);
  if (!QvIsValidUtf8(bytes)) return QvTextForm::kCp1252;
  return bom ? QvTextForm::kUtf8WithBom : QvTextForm::kUtf8;
}

QvTextForm QvDecodeToUtf8(std::string& bytes) {
  const QvTextForm form = QvPrepareText(bytes);
  if (form == QvTextForm::kCp1252) QvCp1252ToUtf8(bytes);
  return form;
}
