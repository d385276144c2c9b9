// QVCIFDataParser: writes an IF_DATA model of the IF_DATA object library into
// the data dictionary in the structured form that the IF_DATA readers read
// back (docs/ifdata-stored-form.md), and keeps the text of its last error in
// the language set with SetLanguage (QVCIFDataErrorModule).
#pragma once

#include <string>

#include "ifdata/ifdata_base.h"
#include "qvddapi/ddtypes.h"

// Where WriteCpp2DD puts the IF_DATA object.
enum QVTEnumObjectKind : int {
  QVObjectKindModule = 0,         // below a module
  QVObjectKindMemorySegment = 1,  // below a memory segment (or memory layout)
};

// The last error of an IF_DATA object library operation, as narrow text in the
// selected language.
class QV_EXPORT QVCIFDataErrorModule {
 public:
  QVCIFDataErrorModule();
  QVCIFDataErrorModule(const QVCIFDataErrorModule&);
  QVCIFDataErrorModule& operator=(const QVCIFDataErrorModule&);
  virtual ~QVCIFDataErrorModule();

  // The data dictionary's LANG text: "GER" (any case) gives German texts,
  // anything else (null too) English. Applies to errors set from then on.
  void SetLanguage(const char* language);
  // The last error; empty when the last operation succeeded. Never null.
  const char* GetError() const;

 protected:
  // Error texts; %1 and %2 in a text stand for `text1` and `text2`.
  enum ErrorId : int {
    kErrorNoModel,      // the model is null or of no kind that can be written
    kErrorObjectKind,   // the object kind is neither 0 nor 1
    kErrorWrongTarget,  // the handle is no module / memory segment
    kErrorCreate,       // %1: what could not be made, %2: the status
    kErrorProperty,     // %1: section/property, %2: the status
    kErrorOutOfMemory,  // memory ran out
  };
  void ClearError();
  void SetError(ErrorId id, const char* text1 = nullptr, const char* text2 = nullptr) noexcept;

 private:
  std::string error_;
  bool german_ = false;
  bool error_lost_ = false;  // memory ran out while the error text was made
};

class QV_EXPORT QVCIFDataParser : public QVCIFDataErrorModule {
 public:
  // Writes `model` (a QVCIFDataCCP, QVCIFDataVRA or QVCIFDataPLO) as a new
  // IF_DATA object below the module (kind 0) or memory segment (kind 1)
  // `handle`. Its content type comes from the model's class (ASAP1B_CCP, or
  // the NUX device's name), never from its descriptor. Returns 0 or a
  // QVTEnumIFDataResult, GetError telling why; a failed write deletes what it
  // made. `*if_data` (when given) receives the IF_DATA object's handle on
  // success, kDDNoHandle otherwise.
  int WriteCpp2DD(const QVCIFDataBase* model, qvddapi::DDHandle handle, QVTEnumObjectKind kind,
                  qvddapi::DDHandle* if_data = nullptr);
};
