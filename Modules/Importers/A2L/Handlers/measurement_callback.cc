// The MEASUREMENT callback of QVCASAP2Measurements: the keyword checks, the
// creation of the variable with its width, properties and value block, and
// the registry entry.
//
// One callback runs once per MEASUREMENT of a file (10^5 in large ones): the
// name is taken by the creation itself (5013 when it exists), and nothing is
// allocated besides the entry's own texts.
#include <cstring>
#include <new>
#include <utility>

#include "Handlers/measurement_messages.h"
#include "Handlers/measurements.h"
#include "src/handler_instances.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

constexpr char kKeyword[] = "MEASUREMENT";
constexpr char kIgnored[] = "The keyword is ignored.";
constexpr char kNotCreated[] = "No variable created.";
constexpr std::int32_t kAddressDirect = 3;  // ADDRESS_TYPE DIRECT
constexpr std::int32_t kValueBlockType = 200;

// The keyword of a data type code that has no base typedef; null for codes
// the parser did not recognise.
const char* DataTypeKeyword(std::int32_t code) {
  switch (code) {
    case 8:
      return "A_UINT64";
    case 9:
      return "A_INT64";
    case 10:
      return "FLOAT16_IEEE";
    default:
      return nullptr;
  }
}

// The entry's name and format: "NONE" without a format; a format that has
// none of the conversion letters d, e, f, g gets an "f". False when memory
// runs out.
bool CopyNameAndFormat(const char* name, const char* format, QVCASAP2VariableDescription* entry) {
  try {
    entry->name = name;
    if (format == nullptr) {
      entry->format = "NONE";
    } else {
      entry->format = format;
      if (std::strpbrk(format, "defg") == nullptr) entry->format += 'f';
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

int QVCASAP2Measurements::AddMeasurement(const Asap2Measurement* record) {
  if (record == nullptr || !CheckKeywords(*record)) return 0;
  std::int32_t dims[3] = {1, 1, 1};
  if (record->matrix_dim != nullptr) {
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
      dims[i] = record->matrix_dim[i];
      if (dims[i] > 0) continue;
      dims[i] = 1;
      message_stack_.Append(DDMsgWarning, kMsgMeasMatrixDimSize, record->name, kAxes[i]);
    }
  }
  CreateVariable(*record, record->matrix_dim != nullptr ? dims : nullptr);
  return 0;
}

// Reports the keywords the dictionary cannot hold. Returns false when the
// measurement gives no variable (VIRTUAL, no ECU_ADDRESS, a data type
// without a base typedef); every reason that applies is reported.
bool QVCASAP2Measurements::CheckKeywords(const Asap2Measurement& r) {
  const auto report = [&](const char* sub_keyword, const char* detail, const char* reason) {
    (void)ReportKeyword(message_stack_, DDMsgWarning, kKeyword, r.name, sub_keyword, detail,
                        reason);
  };
  if (r.ref_memory_segment != nullptr) report("REF_MEMORY_SEGMENT", nullptr, kIgnored);
  if (r.bit_operation != nullptr) report("BIT_OPERATION", nullptr, kIgnored);
  if (r.ecu_address_extension != nullptr) report("ECU_ADDRESS_EXTENSION", nullptr, kIgnored);
  // A pointer-addressed measurement would be read at the wrong address.
  if (r.address_type != nullptr && *r.address_type != kAddressDirect)
    report("ADDRESS_TYPE", nullptr, kIgnored);
  // MATRIX_DIM gives the array; a second size from ARRAY_SIZE is left out.
  if (r.array_size != nullptr && r.matrix_dim != nullptr) report("ARRAY_SIZE", nullptr, kIgnored);
  bool usable = true;
  if (r.virtual_list != nullptr) {
    report("VIRTUAL", nullptr, kNotCreated);
    usable = false;
  }
  if (r.ecu_address == nullptr) {
    report("ECU_ADDRESS", " -> not defined", kNotCreated);
    usable = false;
  }
  if (QVCASAP2Typedefs::DataTypeSize(r.data_type) == 0) {
    const char* keyword = DataTypeKeyword(r.data_type);
    report(keyword != nullptr ? keyword : "Datatype", keyword != nullptr ? nullptr : "-> unknown",
           kNotCreated);
    usable = false;
  }
  return usable;
}

void QVCASAP2Measurements::CreateVariable(const Asap2Measurement& r, const std::int32_t* dims) {
  QVCASAP2VariableDescription entry;
  const DDStatus status = variable_.Create(r.name, variable_group_.GetHandle(), 0);
  if (status == DD_ERR_NAME_TAKEN) {
    message_stack_.Append(DDMsgWarning, kMsgMeasNameTaken, kKeyword, r.name);
    return;
  }
  if (status != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgMeasNotCreated, kMeasVariableText, r.name);
    return;
  }
  // An empty FORMAT counts as none.
  const char* format = r.format != nullptr && r.format[0] != '\0' ? r.format : nullptr;
  if (!CopyNameAndFormat(r.name, format, &entry)) {
    message_stack_.Append(DDMsgWarning, kMsgMeasTextNotCopied, r.name);
    Discard(kDDNoHandle);
    return;
  }
  WriteWidth(r, dims);
  if (WriteProperties(r, format != nullptr ? entry.format.c_str() : nullptr) == 1) {
    Discard(kDDNoHandle);
    return;
  }
  DDHandle block = kDDNoHandle;
  if (AddValueBlock(r.name, kValueBlockType, variable_.GetHandle(), &block) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgMeasNotCreated, kMeasBlockText, r.name);
    Discard(block);
    message_stack_.Append(DDMsgWarning, kMsgMeasDeleted, kMeasVariableText, r.name);
    return;
  }
  entry.value_block = block;
  entry.data_type = r.data_type;
  entry.variable = variable_.GetHandle();
  entry.module_byte_order = r.byte_order == nullptr ? 1 : 0;
  if (!AddEntry(r.conversion, &entry)) {
    message_stack_.Append(DDMsgWarning, kMsgMeasTextNotCopied, r.name);
    Discard(block);
  }
}

// ARRAY_SIZE above 1 gives the scalar width; MATRIX_DIM (which wins) the
// array width when it holds more than one value. A width that cannot be
// written leaves a scalar variable, as the width is no property of its own.
void QVCASAP2Measurements::WriteWidth(const Asap2Measurement& r, const std::int32_t* dims) {
  if (dims != nullptr) {
    const std::uint32_t width[3] = {std::uint32_t(dims[0]), std::uint32_t(dims[1]),
                                    std::uint32_t(dims[2])};
    if (double(dims[0]) * double(dims[1]) * double(dims[2]) > 1.0)
      (void)variable_.SetArrayWidth(width, 3);
  } else if (r.array_size != nullptr && *r.array_size > 1) {
    (void)variable_.SetWidth(static_cast<std::uint32_t>(*r.array_size));
  }
}

// Copies the conversion name into `entry` and moves the entry to the end of
// the registry. False (the registry unchanged) when memory runs out.
bool QVCASAP2Measurements::AddEntry(const char* conversion, QVCASAP2VariableDescription* entry) {
  try {
    entry->conversion_name = conversion;
    registry_.push_back(std::move(*entry));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Deletes the objects of a measurement that did not reach the registry, so
// none of them stays in the dictionary without an entry: the value block
// (when one was made) and the variable.
void QVCASAP2Measurements::Discard(DDHandle block) {
  if (block != kDDNoHandle) (void)QVCDDObject(block).Delete();
  (void)variable_.Delete();
  variable_.SetHandle(kDDNoHandle);
}
