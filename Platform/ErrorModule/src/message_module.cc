/*
 * A message module is bound to a main module and module number by CreateBase. SetError records
 * each error as a report in reports_ and returns a negative status built by ErrorStatus.
 * FormatReport turns a report into text by filling the %1 and %2 placeholders of the text found by
 * QvErrMessageTemplate, and falls back to a plain number when no text is found.
 */
#include "errormodule/qverrormodule.h"

#include <cstdint>

QVCMessageModuleBase::QVCMessageModuleBase() = default;
QVCMessageModuleBase::QVCMessageModuleBase(const QVCMessageModuleBase& other) = default;
QVCMessageModuleBase& QVCMessageModuleBase::operator=(const QVCMessageModuleBase& other) = default;
QVCMessageModuleBase::~QVCMessageModuleBase() = default;

long QVCMessageModuleBase::CreateBase(QVERR_MainModEnum main_module, long module_number,
                                      IDispatch* /*dispatch*/, const wchar_t* module_name) {
  // Negative ids are refused and leave the module unbound. A null name becomes empty, and the
  // dispatch pointer is not used.
  if (main_module < 0 || module_number < 0) return E_INVALIDARG;
  bound_ = true;
  main_module_ = main_module;
  module_number_ = module_number;
  module_name_ = module_name ? module_name : L"";
  return 0;
}

long QVCMessageModuleBase::SetMessageModule(const wchar_t* module_name) {
  // A null name is refused, and the old name stays.
  if (!module_name) return E_INVALIDARG;
  module_name_ = module_name;
  return 0;
}

long QVCMessageModuleBase::ErrorStatus(long number) const {
  // Severity and customer bits set, bit 30 clear: negative, and never -1
  // (0xFFFFFFFF) or -3 (0xFFFFFFFD), the readers' own results.
  const std::uint32_t facility = static_cast<std::uint32_t>(main_module_) & 0x0FFFu;
  // For example, main module 5 and number 17 give 0xA0000000 | 0x00050000 | 0x0011 = 0xA0050011.
  // The facility keeps 12 bits and the code 16.
  const std::uint32_t code = static_cast<std::uint32_t>(number) & 0xFFFFu;
  return static_cast<std::int32_t>(0xA0000000u | facility << 16 | code);
}

long QVCMessageModuleBase::SetError(long number, long sub_number, const wchar_t* text1,
                                    const wchar_t* text2) {
  QvErrReport report;
  report.number = number;
  report.sub_number = sub_number;
  // These flags keep a null text apart from an empty one, and the fallback in FormatReport shows
  // only the texts that were given.
  report.has_text1 = text1 != nullptr;
  report.has_text2 = text2 != nullptr;
  if (text1) report.text1 = text1;
  if (text2) report.text2 = text2;
  report.status = ErrorStatus(number);
  try {
    reports_.push_back(std::move(report));
  } catch (...) {  // out of memory: the report is lost, the failure still returned
  }
  // The status is worked out again so that the caller gets the same failure even when the report
  // was lost.
  return ErrorStatus(number);
}

// Every result starts with "name (number): ". A % followed by anything other than 1 or 2 is copied
// as it is. For example, in English, number 7 with no text found, text1 "a" and no text2 gives
// "Error 7: a" after the prefix.
std::wstring QVCMessageModuleBase::FormatReport(const QvErrReport& report,
                                                QvErrLanguage language) const {
  std::wstring out = FormatText(L"%s (%ld): ", module_name_.c_str(), report.number);
  const wchar_t* text = QvErrMessageTemplate(main_module_, module_number_, report.number, language);
  if (!text) {
    // A number without a text still shows what the reporter gave.
    out += language == QvErrLanguage::German ? L"Fehler " : L"Error ";
    out += std::to_wstring(report.number);
    if (report.has_text1) out += L": " + report.text1;
    if (report.has_text2) out += (report.has_text1 ? L" " : L": ") + report.text2;
    return out;
  }
  for (const wchar_t* p = text; *p; ++p) {
    if (p[0] == L'%' && (p[1] == L'1' || p[1] == L'2')) {
      out += p[1] == L'1' ? report.text1 : report.text2;
      ++p;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}
