// The ten base typedefs of a MODULE, which every layout component and every
// variable of the MODULE takes its type from.
#include "Handlers/layout_slots.h"
#include "Handlers/typedefs.h"

using namespace qvddapi;

namespace {

struct BaseTypedefRow {
  const char* name;
  std::int32_t base_type;
  const char* description;
};

// In list order: components and variables refer to them by list index.
constexpr BaseTypedefRow kBaseTypedefs[kA2LBaseTypedefCount] = {
    {"UBYTE", 2, "ASAP2 base type : Scalar unsigned integer 1 byte"},
    {"UWORD", 4, "ASAP2 base type : Scalar unsigned integer 2 bytes"},
    {"ULONG", 6, "ASAP2 base type : Scalar unsigned integer 4 bytes"},
    {"SBYTE", 1, "ASAP2 base type : Scalar signed integer 1 byte"},
    {"SWORD", 3, "ASAP2 base type : Scalar signed integer 2 bytes"},
    {"SLONG", 5, "ASAP2 base type : Scalar signed integer 4 bytes"},
    {"FLOAT32_IEEE", 7, "ASAP2 base type : Scalar float IEEE 4 bytes"},
    {"FLOAT64_IEEE", 8, "ASAP2 base type : Scalar float IEEE 8 bytes"},
    {"Float64_Dummy", 8, "Dummy type : Scalar float 64 bytes"},
    {"STRUCT_DUMMY", 12, "Dummy type : Struct"},
};

constexpr int kFloat64DummyIndex = 8;
constexpr int kStructDummyIndex = 9;

// Parser data type code 0..7 to base typedef list index.
constexpr int kListIndexOfDataType[] = {0, 3, 1, 4, 2, 5, 6, 7};
constexpr int kSizeOfDataType[] = {1, 1, 2, 2, 4, 4, 4, 8};
constexpr std::int32_t kDataTypeCount = 8;

}  // namespace

int QVCASAP2Typedefs::CreateBaseTypedefs(QVCDDTypedefGroup& group) {
  for (DDHandle& handle : base_typedefs_) handle = kDDNoHandle;
  for (int i = 0; i < kA2LBaseTypedefCount; ++i) {
    const BaseTypedefRow& row = kBaseTypedefs[i];
    DDStatus status = DD_OK;
    QVCDDTypedef type = group.AddTypedefObject(row.name, &status, 0);
    if (status != DD_OK) return 1;
    if (type.SetBaseTypeEnum(row.base_type) != DD_OK) return 1;
    (void)type.SetDescription(row.description);
    (void)type.SetCreateTypedef(1);
    (void)type.SetWidthToEmpty();
    base_typedefs_[i] = type.GetHandle();
  }
  return 0;
}

DDHandle QVCASAP2Typedefs::GetBaseTypedef(int list_index) const {
  return list_index >= 0 && list_index < kA2LBaseTypedefCount ? base_typedefs_[list_index]
                                                              : kDDNoHandle;
}

DDHandle QVCASAP2Typedefs::GetBaseTypedefForDataType(std::int32_t code) const {
  return code >= 0 && code < kDataTypeCount ? base_typedefs_[kListIndexOfDataType[code]]
                                            : kDDNoHandle;
}

int QVCASAP2Typedefs::DataTypeSize(std::int32_t code) {
  return code >= 0 && code < kDataTypeCount ? kSizeOfDataType[code] : 0;
}

DDHandle QVCASAP2Typedefs::GetFloat64Dummy() const { return base_typedefs_[kFloat64DummyIndex]; }

DDHandle QVCASAP2Typedefs::GetStructDummy() const { return base_typedefs_[kStructDummyIndex]; }

// True when `name` is the name of one of the ten base typedefs.
bool IsBaseTypedefName(const char* name) {
  for (const BaseTypedefRow& row : kBaseTypedefs)
    if (std::string_view(row.name) == name) return true;
  return false;
}
