// Typed wrappers of typedefs, variables and their groups, and annotations.
// Creation calls return the new wrapper (invalid on failure) and set *status;
// flag 1 returns an existing child of that name instead of DD_ERR_NAME_TAKEN.
// Each setter writes one property (named in its comment) and returns its
// status.
#pragma once

#include "qvddapi/ddcharlist.h"
#include "qvddapi/ddobject.h"

namespace qvddapi {

// Unit of a maximum refresh rate: the ASAP2 scaling unit code as the file
// gives it (0 for 1 us ... 9 for 1 h, 100 and up for angle and event based
// units, 998 and 999 for none).
enum SampleRateUnitEnum : std::int32_t {};

class QVCDDAnnotation : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDAnnotation, Annotation)
  DDStatus SetAuthor(const char* text) {
    return QVCDDObject::SetText("SetAuthor", nullptr, "Author", text);
  }
  DDStatus SetTitle(const char* text) {
    return QVCDDObject::SetText("SetTitle", nullptr, "Title", text);
  }
  DDStatus SetText(const char* text) {
    return QVCDDObject::SetText("SetText", nullptr, "Text", text);
  }
};

class QVCDDTypedef : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDTypedef, Typedef)
  // Creates the typedef `name` below `parent` and binds this wrapper.
  DDStatus Create(const char* name, DDHandle parent, int flag) {
    return CreateAndBind("Create", DDKind::Typedef, name, parent, flag);
  }
  DDStatus SetDescription(const char* text) {
    return QVCDDObject::SetText("SetDescription", nullptr, "Description", text);
  }
  // "BaseType": the name of the base type ("UBYTE", "Int8", ...).
  DDStatus SetBaseType(const char* name) {
    return QVCDDObject::SetText("SetBaseType", nullptr, "BaseType", name);
  }
  // The component container "Components" (created once).
  DDStatus CreateComponents() {
    DDStatus s = DD_OK;
    (void)CreateChild("CreateComponents", nullptr, DDKind::Container, "Components", &s, 1);
    return s;
  }
  // A component typedef `name` in "Components" (DD_ERR_NO_CONTAINER without it).
  QVCDDTypedef AddComponent(const char* name, DDStatus* status, int flag = 0) {
    return QVCDDTypedef(
        CreateChild("AddComponent", "Components", DDKind::Typedef, name, status, flag));
  }
  // "BaseTypeEnum": the base type as a number (1 Int8, 2 UInt8, 3 Int16, 4 UInt16, 5 Int32,
  // 6 UInt32, 7 Float32, 8 Float64, 12 structure).
  DDStatus SetBaseTypeEnum(std::int32_t v) {
    return SetI32("SetBaseTypeEnum", nullptr, "BaseTypeEnum", v);
  }
  // "CreateTypedef": 1 when a code generator is to declare the typedef.
  DDStatus SetCreateTypedef(std::int32_t v) {
    return SetI32("SetCreateTypedef", nullptr, "CreateTypedef", v);
  }
  // "Type": the typedef a component is of (DD_ERR_NO_TARGET when `h` names no object).
  DDStatus SetType(DDHandle h) { return SetRef("SetType", nullptr, "Type", h); }
  // "Width": a scalar element count; SetWidthToEmpty removes it (DD_OK also when unset).
  DDStatus SetWidth(std::uint32_t v) { return SetU32("SetWidth", nullptr, "Width", v); }
  DDStatus SetWidthToEmpty() {
    DDStatus s = Unset("SetWidthToEmpty", nullptr, "Width");
    return s == DD_ERR_NOT_FOUND ? DDStatus(DD_OK) : s;
  }
  // "ArrayWidth": one to three dimensions (see QVCDDObject::SetArrayWidth).
  DDStatus SetArrayWidth(const std::uint32_t* dims, std::uint32_t count) {
    return QVCDDObject::SetArrayWidth("SetArrayWidth", dims, count);
  }
  // "AddressMode" (unsigned): 1 direct, 2 byte, 3 word, 4 long pointer.
  DDStatus SetAddressMode(std::uint32_t v) {
    return SetU32("SetAddressMode", nullptr, "AddressMode", v);
  }
  DDStatus SetVolatile(std::int32_t v) { return SetI32("SetVolatile", nullptr, "Volatile", v); }
  DDStatus SetConst(std::int32_t v) { return SetI32("SetConst", nullptr, "Const", v); }
  // "Deposit": the index mode or order flags of a component.
  DDStatus SetDeposit(std::int32_t v) { return SetI32("SetDeposit", nullptr, "Deposit", v); }
};

class QVCDDTypedefGroup : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDTypedefGroup, TypedefGroup)
  QVCDDTypedef AddTypedefObject(const char* name, DDStatus* status, int flag = 0) {
    return QVCDDTypedef(
        CreateChild("AddTypedefObject", nullptr, DDKind::Typedef, name, status, flag));
  }
};

class QVCDDVariable : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDVariable, Variable)
  // Creates the variable `name` below `parent` and binds this wrapper.
  DDStatus Create(const char* name, DDHandle parent, int flag) {
    return CreateAndBind("Create", DDKind::Variable, name, parent, flag);
  }
  // The component container "Components" (created once).
  DDStatus AddComponents() {
    DDStatus s = DD_OK;
    (void)CreateChild("AddComponents", nullptr, DDKind::Container, "Components", &s, 1);
    return s;
  }
  // A component variable `name` in "Components" (DD_ERR_NO_CONTAINER without it).
  QVCDDVariable AddComponent(const char* name, DDStatus* status, int flag = 0) {
    return QVCDDVariable(
        CreateChild("AddComponent", "Components", DDKind::Variable, name, status, flag));
  }
  // An annotation child (generated name).
  QVCDDAnnotation AddAnnotation(DDStatus* status) {
    return QVCDDAnnotation(
        CreateChild("AddAnnotation", nullptr, DDKind::Annotation, nullptr, status, kGenerateName));
  }
  // References (handle properties): "Class", "Type", "Scaling", "Raster".
  DDStatus SetClass(DDHandle h) { return SetRef("SetClass", nullptr, "Class", h); }
  DDStatus SetType(DDHandle h) { return SetRef("SetType", nullptr, "Type", h); }
  DDStatus SetScaling(DDHandle h) { return SetRef("SetScaling", nullptr, "Scaling", h); }
  DDStatus SetRaster(DDHandle h) { return SetRef("SetRaster", nullptr, "Raster", h); }
  // Texts: "Description", "DisplayIdentifier", "Address", "Format", "Unit".
  DDStatus SetDescription(const char* t) {
    return QVCDDObject::SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetDisplayIdentifier(const char* t) {
    return QVCDDObject::SetText("SetDisplayIdentifier", nullptr, "DisplayIdentifier", t);
  }
  DDStatus SetAddress(const char* t) {
    return QVCDDObject::SetText("SetAddress", nullptr, "Address", t);
  }
  DDStatus SetFormat(const char* t) {
    return QVCDDObject::SetText("SetFormat", nullptr, "Format", t);
  }
  DDStatus SetUnit(const char* t) { return QVCDDObject::SetText("SetUnit", nullptr, "Unit", t); }
  // Numbers: "NumberOfBits", "StartBit", "ByteOrder", "AddressMode", "Deposit",
  // "Width", "Min", "Max", "ExtendedMin", "ExtendedMax", "Value" (rows x cols).
  DDStatus SetNumberOfBits(std::uint32_t n) {
    return SetU32("SetNumberOfBits", nullptr, "NumberOfBits", n);
  }
  DDStatus SetStartBit(std::uint32_t n) { return SetU32("SetStartBit", nullptr, "StartBit", n); }
  // Read back "ByteOrder" and "Deposit" (DD_ERR_NOT_FOUND when not set).
  DDStatus GetByteOrder(std::int32_t* v) const { return ReadInt32ScalarFromDDK("ByteOrder", v); }
  DDStatus GetDeposit(std::int32_t* v) const { return ReadInt32ScalarFromDDK("Deposit", v); }
  DDStatus SetByteOrder(std::int32_t v) { return SetI32("SetByteOrder", nullptr, "ByteOrder", v); }
  DDStatus SetAddressMode(std::int32_t v) {
    return SetI32("SetAddressMode", nullptr, "AddressMode", v);
  }
  DDStatus SetDeposit(std::int32_t v) { return SetI32("SetDeposit", nullptr, "Deposit", v); }
  DDStatus SetWidth(std::uint32_t v) { return SetU32("SetWidth", nullptr, "Width", v); }
  // Removes "Width" (DD_OK also when it was not set).
  DDStatus SetWidthToEmpty() {
    DDStatus s = Unset("SetWidthToEmpty", nullptr, "Width");
    return s == DD_ERR_NOT_FOUND ? DDStatus(DD_OK) : s;
  }
  // "ArrayWidth": one to three dimensions (see QVCDDObject::SetArrayWidth).
  DDStatus SetArrayWidth(const std::uint32_t* dims, std::uint32_t count) {
    return QVCDDObject::SetArrayWidth("SetArrayWidth", dims, count);
  }
  DDStatus SetMin(double v) { return SetF64("SetMin", nullptr, "Min", v); }
  DDStatus SetMax(double v) { return SetF64("SetMax", nullptr, "Max", v); }
  DDStatus SetExtendedMin(double v) { return SetF64("SetExtendedMin", nullptr, "ExtendedMin", v); }
  DDStatus SetExtendedMax(double v) { return SetF64("SetExtendedMax", nullptr, "ExtendedMax", v); }
  DDStatus SetValue(const double* values, std::uint32_t rows, std::uint32_t cols) {
    return SetArray("SetValue", nullptr, "Value", values, rows, cols);
  }
  // Calibration limits (api_variable_calibration.cc): "MaxDiff", the largest
  // change of a value in one step, and "MaxGrad", the largest gradient of
  // an axis (doubles).
  DDStatus SetMaxDiff(double value);
  DDStatus SetMaxGrad(double value);
  // "Keywords": a list of texts.
  DDStatus SetKeywords(const QVCListOfCharBuffers* list) {
    return SetList("SetKeywords", nullptr, "Keywords", list);
  }
  // Measuring properties (api_variable_measuring.cc). The two ...ToEmpty calls
  // remove "Value" and "CurrentValue" (DD_OK also when they were not set);
  // the others write "Resolution" (unsigned), "Accuracy" (double), "ErrorMask"
  // (unsigned), "MaxRefreshRate" (double) and "MaxRefreshUnit" (the unit code).
  DDStatus SetValueToEmpty();
  DDStatus SetCurrentValueToEmpty();
  DDStatus SetResolution(std::uint32_t resolution);
  DDStatus SetAccuracy(double accuracy);
  DDStatus SetErrorMask(std::uint32_t mask);
  DDStatus SetMaxRefreshRate(double rate);
  DDStatus SetMaxRefreshUnit(SampleRateUnitEnum unit);
};

class QVCDDVariableGroup : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDVariableGroup, VariableGroup)
  QVCDDVariableGroup AddVariableGroup(const char* name, DDStatus* status, int flag) {
    return QVCDDVariableGroup(
        CreateChild("AddVariableGroup", nullptr, DDKind::VariableGroup, name, status, flag));
  }
  QVCDDVariable AddVariableObject(const char* name, DDStatus* status, int flag) {
    return QVCDDVariable(
        CreateChild("AddVariableObject", nullptr, DDKind::Variable, name, status, flag));
  }
  // The group info "GroupInfo" (created once; DD_OK when it exists already).
  DDStatus CreateGroupInfo() {
    DDStatus s = DD_OK;
    (void)CreateChild("CreateGroupInfo", nullptr, DDKind::Info, "GroupInfo", &s, 1);
    return s;
  }
  DDStatus SetGroupInfoDescription(const char* text) {
    return QVCDDObject::SetText("SetGroupInfoDescription", "GroupInfo", "Description", text);
  }
};

}  // namespace qvddapi
