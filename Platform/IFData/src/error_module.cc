// QVCIFDataErrorModule: the last error text, in English or German.
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "ifdata/ifdata_parser.h"

namespace {

// Each entry is one message in both languages. "%1" and "%2" mark where SetError inserts its first
// and second text.
struct ErrorText {
  const char* english;
  const char* german;
};

// Indexed by QVCIFDataErrorModule::ErrorId.
constexpr ErrorText kTexts[] = {
    {"The IF_DATA model is missing or of no kind that can be written",
     "Das IF_DATA-Modell fehlt oder ist von keiner schreibbaren Art"},
    {"The object kind is neither module (0) nor memory segment (1)",
     "Die Objektart ist weder Modul (0) noch Speichersegment (1)"},
    {"The target object is not of the given kind (%1)",
     "Das Zielobjekt ist nicht von der angegebenen Art (%1)"},
    {"%1 cannot be created (status %2)", "%1 kann nicht angelegt werden (Status %2)"},
    {"%1 cannot be written (status %2)", "%1 kann nicht geschrieben werden (Status %2)"},
    {"Out of memory", "Nicht genug Speicher"},
};

// Matches exactly three letters, ignoring case, by clearing bit 0x20 before comparing, so "ger"
// and "Ger" match. "GERMAN" fails because the fourth character must be the terminator, and null
// means English. A shorter string such as "GE" stops at the mismatch on its terminator, before the
// loop reads past it.
bool IsGerman(const char* language) {
  if (!language) return false;
  const char* german = "GER";
  for (int i = 0; i < 3; ++i) {
    const char c = language[i];
    if ((c & ~0x20) != german[i]) return false;
  }
  return language[3] == '\0';
}

}  // namespace

QVCIFDataErrorModule::QVCIFDataErrorModule() = default;
QVCIFDataErrorModule::QVCIFDataErrorModule(const QVCIFDataErrorModule&) = default;
QVCIFDataErrorModule& QVCIFDataErrorModule::operator=(const QVCIFDataErrorModule&) = default;
QVCIFDataErrorModule::~QVCIFDataErrorModule() = default;

void QVCIFDataErrorModule::SetLanguage(const char* language) { german_ = IsGerman(language); }

// When a message could not be stored, this returns the fixed out-of-memory text in the current
// language. Otherwise it returns the stored text, which is empty after ClearError.
const char* QVCIFDataErrorModule::GetError() const {
  if (error_lost_)
    return german_ ? kTexts[kErrorOutOfMemory].german : kTexts[kErrorOutOfMemory].english;
  return error_.c_str();
}

void QVCIFDataErrorModule::ClearError() {
  error_.clear();
  error_lost_ = false;
}

// The language is applied here, so changing it later does not translate a message already stored.
// A null argument inserts nothing, and a '%' not followed by 1 or 2 is copied as is. For example,
// kErrorCreate with "IF_DATA" and "5" in English gives "IF_DATA cannot be created (status 5)".
void QVCIFDataErrorModule::SetError(ErrorId id, const char* text1, const char* text2) noexcept {
  const ErrorText& entry = kTexts[id];
  const char* format = german_ ? entry.german : entry.english;
  try {
    std::string text;
    for (const char* p = format; *p; ++p) {
      if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
        const char* arg = p[1] == '1' ? text1 : text2;
        if (arg) text += arg;
        ++p;
      } else {
        text += *p;
      }
    }
    error_ = std::move(text);
    error_lost_ = false;
  } catch (const std::bad_alloc&) {
    error_.clear();
    error_lost_ = true;  // GetError falls back to the fixed out-of-memory text
  }
}
