// QVCIFDataBase: what every IF_DATA model of the IF_DATA object library
// (qvddifdata) shares: the descriptor (IF_DATA name and block name) and the
// report of the last text parse.
//
// Conventions of the whole library:
// - Operations that can fail return an int: 0 (QVIFDataOk) on success, a
//   QVTEnumIFDataResult otherwise. No operation that returns a status throws;
//   running out of memory gives QVIFDataOutOfMemory and changes nothing.
// - Every Set.../Add... of a section takes a pointer (a reference for the NUX
//   command service and configuration data) to a caller-owned object and keeps
//   a deep copy; the caller may destroy its object right after the call. A null
//   pointer is ignored: nothing changes and QVIFDataNullArgument is returned.
// - Texts are narrow (UTF-8), zero-terminated, and copied; a null text counts
//   as the empty text.
// - Models and sections are values: copies are deep, assignment to self is
//   harmless. Copy construction and assignment allocate like the standard
//   containers they hold and, like them, throw std::bad_alloc when memory runs out.
#pragma once

#include <string>
#include <vector>

#include "qvwin32/types.h"

// Results of the operations of the IF_DATA object library.
enum QVTEnumIFDataResult : int {
  QVIFDataOk = 0,
  QVIFDataSyntaxError = 1,   // Parse_IF_DATA: the text does not follow the IF_DATA's syntax
  QVIFDataWrongIFData = 2,   // Parse_IF_DATA: the text is an IF_DATA of another name
  QVIFDataNoDevice = 3,      // NUX Parse_IF_DATA: the model has no device selected
  QVIFDataOutOfMemory = 4,   // memory ran out; nothing was changed
  QVIFDataNullArgument = 5,  // a null section pointer or text was passed; nothing was changed
  QVIFDataWrongTarget = 6,   // WriteCpp2DD: the object kind or handle is no module / segment
  QVIFDataWriteFailed = 7,   // WriteCpp2DD: a data dictionary call failed; nothing was kept
};

class QV_EXPORT QVCIFDataBase {
 public:
  QVCIFDataBase();
  QVCIFDataBase(const QVCIFDataBase&);
  QVCIFDataBase& operator=(const QVCIFDataBase&);
  virtual ~QVCIFDataBase();

  // Sets the IF_DATA name ("ASAP1B_CCP", "NUX_PLO1", "NUX_VRA1") and the block
  // name ("ADDRESS_MAPPING" for a memory segment's IF_DATA, else empty). A null
  // text sets the empty text. Out of memory leaves the old descriptor.
  virtual void SetIFDataDescriptor(const char* if_data_name, const char* block_name);
  // The texts set by SetIFDataDescriptor; never null, empty when unset.
  virtual const char* GetIFDataName() const;
  virtual const char* GetIFDataBlock() const;

  // The last Parse_IF_DATA's error ("line N: ..."), empty after a successful one.
  const std::string& GetParseError() const { return parse_error_; }
  // Notes of the last Parse_IF_DATA: one per unknown tag or block it skipped,
  // and per section given twice ("line N: ...").
  const std::vector<std::string>& GetParseNotes() const { return parse_notes_; }

 protected:
  // Records the outcome of a parse; used by the models' Parse_IF_DATA.
  void SetParseReport(std::string error, std::vector<std::string> notes) noexcept;

 private:
  std::string if_data_name_;
  std::string block_name_;
  std::string parse_error_;
  std::vector<std::string> parse_notes_;
};
