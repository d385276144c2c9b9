// The error module's own texts, by (main module, module number, number).
#include "errormodule/qverrormodule.h"

namespace {

struct ErrorText {
  long main_module, module_number, number;
  const wchar_t* english;
  const wchar_t* german;
};

// Each QV_ERROR_TEXT entry in error_texts.def expands to one row, in the order of that file.
constexpr ErrorText kTexts[] = {
#define QV_ERROR_TEXT(main, module, number, english, german) \
  {main, module, number, english, german},
#include "error_texts.def"
#undef QV_ERROR_TEXT
};

}  // namespace

// The table is searched in order, and the first row with the same triple wins. Null comes back
// when no row matches, and FormatReport has a fallback for that case.
const wchar_t* QvErrMessageTemplate(QVERR_MainModEnum main_module, long module_number, long number,
                                    QvErrLanguage language) {
  for (const ErrorText& text : kTexts) {
    if (text.main_module == main_module && text.module_number == module_number &&
        text.number == number)
      return language == QvErrLanguage::German ? text.german : text.english;
  }
  return nullptr;
}
