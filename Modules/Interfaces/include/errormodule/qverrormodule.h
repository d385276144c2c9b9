// The error module: the base through which a component reports numbered
// errors with two texts. A component binds its base once (CreateBase: main
// module, module number, name); every SetError then records one report and
// returns a negative status made from the module and the error number.
//
// The texts of the numbers are the error module's (English and German); a
// report keeps the number and both texts, and is formatted on request.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "qvwin32/com.h"

struct IDispatch;

// Main modules of the tool, as the error module numbers them.
enum QVERR_MainModEnum : long {
  QVERR_MainModNone = 0,
  QVERR_MainModDevices = 6,  // device drivers and their libraries (IF_DATA access: number 1000)
};

enum class QvErrLanguage { English, German };

// One report of SetError, in the order made.
struct QvErrReport {
  long number = 0;                            // the error number (e.g. 199)
  long sub_number = 0;                        // the second number SetError got
  bool has_text1 = false, has_text2 = false;  // false: the text was null
  std::wstring text1, text2;
  long status = 0;  // what SetError returned
};

class QV_EXPORT QVCMessageModuleBase {
 public:
  QVCMessageModuleBase();
  // Copies the binding and the reports made so far.
  QVCMessageModuleBase(const QVCMessageModuleBase& other);
  QVCMessageModuleBase& operator=(const QVCMessageModuleBase& other);
  virtual ~QVCMessageModuleBase();

  // Binds the base to (main module, module number) under `module_name`
  // (null: ""); `dispatch` (an automation sink) is not used here and may be
  // null. Returns 0; E_INVALIDARG (the base stays unbound) for a negative
  // main module or number. Binding again replaces the binding.
  virtual long CreateBase(QVERR_MainModEnum main_module, long module_number, IDispatch* dispatch,
                          const wchar_t* module_name);
  // Renames the module that the reports name; 0, E_INVALIDARG for null.
  virtual long SetMessageModule(const wchar_t* module_name);

  bool IsBound() const { return bound_; }
  QVERR_MainModEnum GetMainModule() const { return main_module_; }
  long GetModuleNumber() const { return module_number_; }
  const std::wstring& GetModuleName() const { return module_name_; }

  // The reports made so far, oldest first.
  const std::vector<QvErrReport>& GetReports() const { return reports_; }
  void ClearReports() { reports_.clear(); }
  // The report's text in `language`: the number's text with %1/%2 replaced
  // by the two texts (absent: ""), after "<module name> (<number>): ".
  std::wstring FormatReport(const QvErrReport& report, QvErrLanguage language) const;

  // The status SetError returns for `number` of this module: negative,
  // HRESULT-like (severity and customer bits, the main module as facility,
  // the number's low 16 bits as code); never -1 or -3.
  long ErrorStatus(long number) const;

  // Formats `format` as a Windows wide printf does for %s (a wide text; null
  // gives "(null)"), %d, %u, %x and %%. Unbounded: a long argument (a segment
  // name of 1024 characters) is never cut.
  static std::wstring FormatText(const wchar_t* format, ...);
  static std::wstring FormatTextV(const wchar_t* format, std::va_list args);

 protected:
  // Records one report (texts may be null) and returns ErrorStatus(number).
  long SetError(long number, long sub_number, const wchar_t* text1, const wchar_t* text2);

 private:
  bool bound_ = false;
  QVERR_MainModEnum main_module_ = QVERR_MainModNone;
  long module_number_ = 0;
  std::wstring module_name_;
  std::vector<QvErrReport> reports_;
};

// Text of error `number` of (main module, module number) with %1/%2
// unreplaced; null when the error module has none.
QV_EXPORT const wchar_t* QvErrMessageTemplate(QVERR_MainModEnum main_module, long module_number,
                                              long number, QvErrLanguage language);
