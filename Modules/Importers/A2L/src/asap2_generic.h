// QVCASAP2Generic: the base of every keyword handler of the A2L import.
//
// A handler receives the parser's records through its keyword callbacks,
// keeps what it needs in its own registry and writes data dictionary objects
// at once or when the enclosing MODULE ends. The base holds the groups the
// handler writes into, the plug-in's message stack, the handles of the four
// variable classes and the list of objects marked for deletion, and offers
// the small operations every handler shares.
//
// The wrappers hold handles only; every object belongs to the data
// dictionary. Handlers are static objects of the plug-in and are used on the
// thread that called Import only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "asap2/asap2_records.h"
#include "qvddapi/qvddapi.h"

class QVCASAP2VariableDescription;

// Number suffix styles (see AppendNumberSuffix in number_suffix.h).
enum : int {
  kSuffixStyleParenthesised = 0,  // "(#n)": applications and subsystems
  kSuffixStyleBracketed = 1,      // "[n]": views and array elements (any other style too)
  kSuffixStyleUnderscore = 100,   // "__n": typedefs and components
};

class QVCASAP2Generic {
 public:
  QVCASAP2Generic();
  virtual ~QVCASAP2Generic();
  QVCASAP2Generic(const QVCASAP2Generic&) = delete;
  QVCASAP2Generic& operator=(const QVCASAP2Generic&) = delete;

  // Makes the handler append to `stack` (a copy: every QVCDDMsgStack appends
  // to the same message list).
  virtual void SetMessageStack(const qvddapi::QVCDDMsgStack& stack);

  // Connects the target variable, symbol and block groups and copies the four
  // variable class handles (CAL, CALMESS, DISP, DISPWRITE). Returns 1 at once,
  // changing nothing, when one of the three handles is kDDNoHandle; 1 after
  // connecting the groups when `classes` is null; otherwise the bitwise OR of
  // the three connect statuses (0 on success).
  virtual qvddapi::DDStatus ConnectGroups(qvddapi::DDHandle variable_group,
                                          qvddapi::DDHandle symbol_group,
                                          qvddapi::DDHandle block_group,
                                          const qvddapi::DDHandle* classes);

  // Creates block `name` in the target block group with its block type and
  // the block variable "Value" referring to `variable`. Returns 0 or the first
  // failing status. *block receives the block's handle whenever the block was
  // made (also when a later step failed), so the caller can mark it.
  virtual qvddapi::DDStatus AddValueBlock(const char* name, std::int32_t block_type,
                                          qvddapi::DDHandle variable, qvddapi::DDHandle* block);

  // Writes the smaller of *lower and *upper as minimum and the larger as
  // maximum (unordered values stay in place); extended 1 writes ExtendedMin/
  // ExtendedMax, any other value Min/Max. Returns 1 when a write failed or a
  // pointer is null, else 0.
  virtual int SetLimits(qvddapi::QVCDDVariable& variable, const double* lower, const double* upper,
                        int extended);

  // Parser BYTE_ORDER code to the dictionary's byte order: -1 for 0 and 2,
  // 0 for every other code.
  virtual std::int32_t MapByteOrder(std::int32_t code);

  // Appends the number suffix of `style` to the text in `text` (a buffer of
  // `capacity` bytes); see AppendNumberSuffix in number_suffix.h. A null text
  // does nothing.
  virtual void AppendNumberSuffix(std::uint32_t number, char* text, std::size_t capacity,
                                  int style);

  // Stores a heap copy of `text` in *out (free it with std::free). Returns 0,
  // or 1 when `out` or `text` is null or memory runs out.
  virtual int DuplicateString(char** out, const char* text);

  // Analyses `mask` over its lowest `width` bits (at most 32). *start_bit
  // receives the lowest set bit (-1 when none), *bit_count the span from the
  // lowest to the highest set bit, gaps included (`width` for mask 0).
  // Returns 1 for a contiguous mask (and for 0), 0 for a mask with gaps.
  virtual int AnalyseBitMask(std::uint32_t width, std::int32_t mask, std::int32_t* start_bit,
                             std::uint32_t* bit_count);

  // Writes the CCP device address of the first "ASAP1B_CCP" record of the
  // list starting at `first` as the property "DeviceAddress" on `object`.
  // Returns the write status (0 without such a record, when nothing is
  // written); the CCP address flag is set only after a successful write.
  virtual qvddapi::DDStatus WriteCcpDeviceAddress(qvddapi::QVCDDObject& object,
                                                  const Asap2IfData* first);
  virtual int HasCcpDeviceAddress();

  // Renames the entry's variable, value block and (when valid) symbol to
  // "_###_" + entry name and queues their handles for DeleteMarked.
  virtual void MarkForDeletion(const QVCASAP2VariableDescription& entry);

  // Deletes every queued object that still exists, in queue order, and
  // empties the queue, so no handle is ever deleted twice.
  virtual void DeleteMarked();

  // Deletes the value block, symbol and variable of an entry that did not
  // reach the registry and sets their handles to kDDNoHandle; an object that
  // cannot be deleted is queued for DeleteMarked instead.
  void DeleteEntryObjects(QVCASAP2VariableDescription& entry);

  // Forgets everything kept for the MODULE being read: the deletion list,
  // the scratch objects and (in derived classes) the registry. Called at the
  // start and end of every Import and at every MODULE begin and end, so a
  // module-end writer never sees an entry of another MODULE or Import.
  virtual void ClearModuleData();

  // Read access for the framework and tests.
  const std::vector<qvddapi::DDHandle>& DeletionList() const { return deletion_list_; }
  const qvddapi::DDHandle* VariableClasses() const { return variable_classes_; }
  const qvddapi::QVCDDMsgStack& MessageStack() const { return message_stack_; }

 protected:
  qvddapi::QVCDDVariableGroup variable_group_;
  qvddapi::QVCDDSymbolGroup symbol_group_;
  qvddapi::QVCDDBlockGroup block_group_;
  qvddapi::QVCDDMsgStack message_stack_;
  qvddapi::DDHandle variable_classes_[4];
  std::int32_t ccp_address_flag_ = 0;
  std::vector<qvddapi::DDHandle> deletion_list_;
  qvddapi::QVCDDBlock scratch_block_;
  qvddapi::QVCDDBlockVariable scratch_block_variable_;
  qvddapi::QVCDDObject scratch_object_;
};
