// WriteAlignments: the module's alignments written as the alignments of the
// base types of the subsystem and of the build's target at MODULE end.
#include "Handlers/mod_common.h"
#include "Handlers/module_settings_messages.h"

using namespace qvddapi;

namespace {

constexpr std::int32_t kUnknownAlignment = -1;

using AlignmentSetter = DDStatus (QVCDDBaseTypes::*)(std::int32_t);

// The eight types that take a module alignment, with the alignment each takes.
struct KnownType {
  const char* name;
  AlignmentSetter set;
  int alignment;  // kAlignByte ... kAlignFloat64
};
constexpr KnownType kKnownTypes[] = {
    {"Int8", &QVCDDBaseTypes::SetInt8Alignment, kAlignByte},
    {"UInt8", &QVCDDBaseTypes::SetUInt8Alignment, kAlignByte},
    {"Int16", &QVCDDBaseTypes::SetInt16Alignment, kAlignWord},
    {"UInt16", &QVCDDBaseTypes::SetUInt16Alignment, kAlignWord},
    {"Int32", &QVCDDBaseTypes::SetInt32Alignment, kAlignLong},
    {"UInt32", &QVCDDBaseTypes::SetUInt32Alignment, kAlignLong},
    {"Float32", &QVCDDBaseTypes::SetFloat32Alignment, kAlignFloat32},
    {"Float64", &QVCDDBaseTypes::SetFloat64Alignment, kAlignFloat64},
};

// The types whose alignment an A2L file does not give.
constexpr AlignmentSetter kUnknownTypes[] = {
    &QVCDDBaseTypes::SetBitfieldAlignment, &QVCDDBaseTypes::SetBoolAlignment,
    &QVCDDBaseTypes::SetEnumAlignment,     &QVCDDBaseTypes::SetIntAlignment,
    &QVCDDBaseTypes::SetUIntAlignment,     &QVCDDBaseTypes::SetUnionAlignment,
    &QVCDDBaseTypes::SetPointerAlignment,
};

}  // namespace

int QVCASAP2ModCommon::WriteAlignments(QVCDDBaseTypes& subsystem, QVCDDBaseTypes& target) {
  for (const KnownType& type : kKnownTypes) {
    const std::int32_t value = GetAlignment(type.alignment);
    const DDStatus on_subsystem = (subsystem.*type.set)(value);
    const DDStatus on_target = (target.*type.set)(value);
    if (on_subsystem != DD_OK || on_target != DD_OK)
      (void)message_stack_.Append(DDMsgWarning, kMsgSettingNotWritten, "Alignment", type.name);
  }
  for (const AlignmentSetter set : kUnknownTypes) {
    (void)(subsystem.*set)(kUnknownAlignment);
    (void)(target.*set)(kUnknownAlignment);
  }
  return 0;
}
