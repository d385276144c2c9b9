// Builds and reads the version-information block (layout in version_block.h).
#include "src/version_block.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace qvwin32 {
namespace {

// The fixed information follows the two-DWORD header (magic, then total size).
constexpr std::size_t kFixedOffset = 8;
// 8 plus the 52 bytes of VS_FIXEDFILEINFO puts the translation count at byte 60.
constexpr std::size_t kTranslationsOffset = kFixedOffset + sizeof(VS_FIXEDFILEINFO);
// Each string record is four DWORDs: language and code page packed, name offset, value offset,
// value length.
constexpr std::size_t kStringRecordSize = 16;
constexpr DWORD kFixedSignature = 0xFEEF04BD;
constexpr DWORD kFixedStructVersion = 0x00010000;

// memcpy writes in native byte order with no alignment requirement. The caller must already have
// sized `out` to cover at+4.
void PutDword(std::vector<std::uint8_t>& out, std::size_t at, DWORD value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

void AppendDword(std::vector<std::uint8_t>& out, DWORD value) {
  out.resize(out.size() + 4);
  PutDword(out, out.size() - 4, value);
}

// `first` goes in the low half of the DWORD. The builder's string records use the same packing,
// and QueryString takes the language as pair & 0xFFFF.
void AppendWordPair(std::vector<std::uint8_t>& out, WORD first, WORD second) {
  AppendDword(out, DWORD{first} | (DWORD{second} << 16));
}

// The four version parts pack two per DWORD: {1, 2, 3, 4} gives MS 0x00010002 and LS 0x00030004.
DWORD High(const WORD (&v)[4]) { return (DWORD{v[0]} << 16) | v[1]; }
DWORD Low(const WORD (&v)[4]) { return (DWORD{v[2]} << 16) | v[3]; }

VS_FIXEDFILEINFO FixedInfo(const QvVersionResource& version) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = kFixedSignature;
  fixed.dwStrucVersion = kFixedStructVersion;
  fixed.dwFileVersionMS = High(version.file_version);
  fixed.dwFileVersionLS = Low(version.file_version);
  fixed.dwProductVersionMS = High(version.product_version);
  fixed.dwProductVersionLS = Low(version.product_version);
  fixed.dwFileFlagsMask = version.file_flags_mask;
  fixed.dwFileFlags = version.file_flags;
  fixed.dwFileOS = version.file_os;
  fixed.dwFileType = version.file_type;
  fixed.dwFileSubtype = version.file_subtype;
  return fixed;
}

// Reads a DWORD of the block at `at`; false when it lies beyond `size`.
bool GetDword(const std::uint8_t* block, std::size_t size, std::size_t at, DWORD* value) {
  // Testing at > size first keeps size - at from wrapping around. With size 64, at 62 leaves 2
  // bytes, so the read is refused.
  if (at > size || size - at < 4) return false;
  std::memcpy(value, block + at, 4);
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Reads "llllcccc" (hex, either case) into the language and code page.
bool ParseTranslation(std::string_view hex, WORD* language, WORD* code_page) {
  // Exactly eight hex digits. "040904B0" accumulates to 0x040904B0, giving language 0x0409 and
  // code page 0x04B0.
  if (hex.size() != 8) return false;
  DWORD value = 0;
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const int digit = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    value = (value << 4) | static_cast<DWORD>(digit);
  }
  *language = static_cast<WORD>(value >> 16);
  *code_page = static_cast<WORD>(value & 0xFFFF);
  return true;
}

// The zero-terminated text at `at`; false when it does not end inside the block.
bool TextAt(const std::uint8_t* block, std::size_t size, std::size_t at, std::string_view* text) {
  // The search for the zero is bounded by the block's stored size, so a text missing its
  // terminator fails instead of running past the block.
  if (at >= size) return false;
  const void* zero = std::memchr(block + at, 0, size - at);
  if (zero == nullptr) return false;
  *text = std::string_view(reinterpret_cast<const char*>(block + at),
                           static_cast<const std::uint8_t*>(zero) - (block + at));
  return true;
}

bool QueryString(const std::uint8_t* block, std::size_t size, std::string_view path,
                 const void** value, UINT* length) {
  // path is "llllcccc\Name"
  const auto slash = path.find('\\');
  WORD language = 0;
  WORD code_page = 0;
  // Only the first backslash splits the path; everything after it is the string name.
  if (slash == std::string_view::npos ||
      !ParseTranslation(path.substr(0, slash), &language, &code_page))
    return false;
  const std::string_view name = path.substr(slash + 1);
  DWORD translations = 0;
  DWORD strings = 0;
  // Capping the count at size/4 keeps the string-count offset from overflowing. GetDword then
  // checks that the string count really lies inside the block.
  if (!GetDword(block, size, kTranslationsOffset, &translations) || translations > size / 4 ||
      !GetDword(block, size, kTranslationsOffset + 4 + 4 * std::size_t{translations}, &strings))
    return false;
  const std::size_t first = kTranslationsOffset + 8 + 4 * std::size_t{translations};
  // `strings` is not capped beforehand. A record beyond the block makes GetDword fail, ending the
  // search with false.
  for (std::size_t i = 0; i < strings; ++i) {
    const std::size_t at = first + i * kStringRecordSize;
    DWORD pair = 0;
    DWORD name_at = 0;
    DWORD value_at = 0;
    DWORD chars = 0;
    std::string_view entry_name;
    // A record whose fields or name cannot be read fails the whole query, even if a later record
    // would have matched.
    if (!GetDword(block, size, at, &pair) || !GetDword(block, size, at + 4, &name_at) ||
        !GetDword(block, size, at + 8, &value_at) || !GetDword(block, size, at + 12, &chars) ||
        !TextAt(block, size, name_at, &entry_name))
      return false;
    // Language and translation must match exactly; the name is compared ignoring ASCII case, so
    // "fileversion" finds "FileVersion".
    if ((pair & 0xFFFF) != language || (pair >> 16) != code_page || !EqualNoCase(entry_name, name))
      continue;
    std::string_view text;
    // The stored length must be the text's length plus its zero, as the builder writes it. A
    // mismatch means a damaged record and fails.
    if (!TextAt(block, size, value_at, &text) || text.size() + 1 != chars) return false;
    *value = block + value_at;
    *length = chars;
    return true;
  }
  return false;
}

constexpr std::string_view kTranslationPath = "\\VarFileInfo\\Translation";
constexpr std::string_view kStringPrefix = "\\StringFileInfo\\";

}  // namespace

// Writes the header, fixed information, translation list and string count first. It then reserves
// zeroed string records and fills them once each name and value has been appended after them.
std::vector<std::uint8_t> BuildVersionBlock(const QvVersionResource& version) {
  std::vector<std::uint8_t> out;
  AppendDword(out, kVersionBlockMagic);
  // The size is only known once every text and the padding are in place.
  AppendDword(out, 0);  // size, filled in at the end
  const VS_FIXEDFILEINFO fixed = FixedInfo(version);
  out.resize(out.size() + sizeof fixed);
  std::memcpy(out.data() + kFixedOffset, &fixed, sizeof fixed);

  // A null table array counts as no tables, and a table with null strings as no strings. The
  // string count and the second loop must skip the same tables, or the records would not line up.
  const std::size_t tables = version.tables != nullptr ? version.table_count : 0;
  AppendDword(out, static_cast<DWORD>(tables));
  std::size_t strings = 0;
  for (std::size_t t = 0; t < tables; ++t) {
    const QvVersionStringTable& table = version.tables[t];
    AppendWordPair(out, table.language, table.code_page);
    if (table.strings != nullptr) strings += table.string_count;
  }
  AppendDword(out, static_cast<DWORD>(strings));
  // The records start right after the string count. They are filled in the second pass because
  // their offsets are only known as the texts are appended.
  const std::size_t records = out.size();
  out.resize(out.size() + strings * kStringRecordSize);

  std::size_t record = records;
  // Returns the text's offset rather than a pointer, since insert may reallocate `out`. A null
  // text is stored as an empty string.
  const auto append_text = [&out](const char* text) {
    const std::size_t at = out.size();
    const std::string_view view = text != nullptr ? text : "";
    out.insert(out.end(), view.begin(), view.end());
    out.push_back(0);
    return at;
  };
  for (std::size_t t = 0; t < tables; ++t) {
    const QvVersionStringTable& table = version.tables[t];
    if (table.strings == nullptr) continue;
    for (std::size_t s = 0; s < table.string_count; ++s, record += kStringRecordSize) {
      const std::size_t name_at = append_text(table.strings[s].name);
      const std::size_t value_at = append_text(table.strings[s].value);
      // Bytes appended for the value, including its zero: "1.0" gives 4. QueryString checks this
      // same figure.
      const std::size_t chars = out.size() - value_at;
      PutDword(out, record, DWORD{table.language} | (DWORD{table.code_page} << 16));
      PutDword(out, record + 4, static_cast<DWORD>(name_at));
      PutDword(out, record + 8, static_cast<DWORD>(value_at));
      PutDword(out, record + 12, static_cast<DWORD>(chars));
    }
  }
  while (out.size() % 4 != 0) out.push_back(0);
  // Returns an empty vector rather than a size that would not fit the DWORD field.
  if (out.size() > std::numeric_limits<DWORD>::max()) return {};
  PutDword(out, 4, static_cast<DWORD>(out.size()));
  return out;
}

// Every read after the header is bounded by the size stored in the block itself, not by any
// caller-given length.
bool QueryVersionBlock(const void* data, const char* sub_block, const void** value, UINT* length) {
  if (data == nullptr || sub_block == nullptr || value == nullptr || length == nullptr)
    return false;
  const auto* block = static_cast<const std::uint8_t*>(data);
  DWORD magic = 0;
  DWORD size = 0;
  std::memcpy(&magic, block, 4);
  std::memcpy(&size, block + 4, 4);
  // Needs at least the header, fixed information, and both count DWORDs (68 bytes) before any path
  // is looked at.
  if (magic != kVersionBlockMagic || size < kTranslationsOffset + 8) return false;

  const std::string_view path(sub_block);
  // Only the exact path "\" yields the fixed information.
  if (path == "\\") {
    *value = block + kFixedOffset;
    *length = sizeof(VS_FIXEDFILEINFO);
    return true;
  }
  if (EqualNoCase(path, kTranslationPath)) {
    DWORD count = 0;
    // The count must fit in the bytes after the count DWORD. The length returned is in bytes, four
    // per translation.
    if (!GetDword(block, size, kTranslationsOffset, &count) ||
        count > (size - kTranslationsOffset - 4) / 4)
      return false;
    *value = block + kTranslationsOffset + 4;
    *length = count * 4;
    return true;
  }
  // The prefix must be followed by at least one character, which QueryString then splits into
  // translation and name.
  if (path.size() > kStringPrefix.size() &&
      EqualNoCase(path.substr(0, kStringPrefix.size()), kStringPrefix))
    return QueryString(block, size, path.substr(kStringPrefix.size()), value, length);
  return false;
}

}  // namespace qvwin32
