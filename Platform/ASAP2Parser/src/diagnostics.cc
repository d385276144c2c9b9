// Formats diagnostics from the catalogue.
#include "diagnostics.h"

namespace asap2 {
namespace {

// One row for each D line of diagnostics.def. Because Diag comes from the same file in the same
// order, a Diag value is its row index.
struct Entry {
  int32_t code;
  const char* en;
  const char* de;
};

constexpr Entry kEntries[] = {
#define D(id, code, en, de) {code, en, de},
#include "diagnostics.def"
#undef D
};

}  // namespace

int32_t DiagCode(Diag d) { return kEntries[static_cast<size_t>(d)].code; }

std::string FormatDiag(Diag d, int32_t language, const std::string_view* args, size_t count) {
  const Entry& e = kEntries[static_cast<size_t>(d)];
  // 49 selects German; any other code selects English.
  std::string_view fmt = language == 49 ? e.de : e.en;
  std::string out;
  const std::string_view* arg = args;
  const std::string_view* end = args + count;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      if (fmt[i + 1] == 's') {
        if (arg != end) {
          // Long arguments are shortened, never inside a UTF-8 sequence.
          std::string_view a = *arg++;
          // Cuts at 300 bytes, then steps back over UTF-8 continuation bytes (10xxxxxx), so the
          // cut falls before a lead byte. Example: a[300] is the second byte of a 2-byte character
          // starting at 299, so n becomes 299.
          if (a.size() > 300) {
            size_t n = 300;
            while (n > 0 && (static_cast<unsigned char>(a[n]) & 0xC0) == 0x80) --n;
            a = a.substr(0, n);
          }
          out.append(a);
        }
        ++i;
        continue;
      }
      if (fmt[i + 1] == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
    }
    // A '%' at the very end, or one followed by anything but 's' or '%', is copied as is. "%%"
    // gives a single '%'.
    out.push_back(fmt[i]);
  }
  return out;
}

}  // namespace asap2
