// Typed wrappers of a subsystem and what it holds: module, scalings,
// variable classes, RTOS with rasters, IF_DATA objects. Creation calls return
// the new wrapper (invalid on failure) and set *status; flag 1 returns an
// existing child of that name instead of failing with DD_ERR_NAME_TAKEN.
//
// Standard children made with their parent:
//   subsystem: "SubsystemInfo", "Scalings", "ModelView", "VariableClasses", "RTOS",
//              "BaseTypes"
//   RTOS: "Rasters"          module: "ModuleInfo", "Typedefs", "Variables"
#pragma once

#include "qvddapi/ddcharlist.h"
#include "qvddapi/ddobject.h"
#include "qvddapi/ddvariables.h"
#include "qvddapi/ddviews.h"

namespace qvddapi {

class QVCDDScaling : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDScaling, Scaling)
  // Creates the scaling `name` below `parent` (a scaling group) and binds.
  DDStatus Create(const char* name, DDHandle parent, int flag) {
    return CreateAndBind("Create", DDKind::Scaling, name, parent, flag);
  }
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetUnit(const char* t) { return SetText("SetUnit", nullptr, "Unit", t); }
  DDStatus SetFormat(const char* t) { return SetText("SetFormat", nullptr, "Format", t); }
  DDStatus SetFormula(const char* t) { return SetText("SetFormula", nullptr, "Formula", t); }
  DDStatus SetFormulaInv(const char* t) {
    return SetText("SetFormulaInv", nullptr, "FormulaInv", t);
  }
  DDStatus SetConversionType(std::int32_t v) {
    return SetI32("SetConversionType", nullptr, "ConversionType", v);
  }
  DDStatus SetLSB(double v) { return SetF64("SetLSB", nullptr, "LSB", v); }
  DDStatus SetOffset(double v) { return SetF64("SetOffset", nullptr, "Offset", v); }
  // "Coefficients": `count` doubles.
  DDStatus SetCoefficients(const double* values, std::uint32_t count) {
    return SetArray("SetCoefficients", nullptr, "Coefficients", values, 1, count);
  }
  // "ConversionTable": `count` rows of `width` doubles.
  DDStatus SetConversionTable(const double* values, std::uint32_t count, std::uint32_t width) {
    return SetArray("SetConversionTable", nullptr, "ConversionTable", values, count, width);
  }
  DDStatus SetConversionStrings(const QVCListOfCharBuffers* list) {
    return SetList("SetConversionStrings", nullptr, "ConversionStrings", list);
  }
  // "DefaultValue": the text a table-based conversion shows for an internal
  // value that its table does not list.
  DDStatus SetDefaultValue(const char* t) {
    return SetText("SetDefaultValue", nullptr, "DefaultValue", t);
  }
};

class QVCDDVariableClass : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDVariableClass, VariableClass)
  // Makes the standard children of the class (none today); DD_OK.
  DDStatus AddDefaultChildren();
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetConst(std::int32_t v) { return SetI32("SetConst", nullptr, "Const", v); }
  DDStatus SetInfo(std::int32_t v) { return SetI32("SetInfo", nullptr, "Info", v); }
  DDStatus SetScope(std::int32_t v) { return SetI32("SetScope", nullptr, "Scope", v); }
  DDStatus SetVolatile(std::int32_t v) { return SetI32("SetVolatile", nullptr, "Volatile", v); }
  DDStatus SetOptimization(std::int32_t v) {
    return SetI32("SetOptimization", nullptr, "Optimization", v);
  }
};

class QVCDDVariableClassGroup : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDVariableClassGroup, VariableClassGroup)
  QVCDDVariableClass AddVariableClassObject(const char* name, DDStatus* status, int flag) {
    return QVCDDVariableClass(
        CreateChild("AddVariableClassObject", nullptr, DDKind::VariableClass, name, status, flag));
  }
};

class QVCDDRaster : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDRaster, Raster)
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetRasterID(std::uint32_t v) { return SetU32("SetRasterID", nullptr, "RasterID", v); }
  DDStatus SetRate(double v) { return SetF64("SetRate", nullptr, "Rate", v); }
  DDStatus SetUnit(std::int32_t v) { return SetI32("SetUnit", nullptr, "Unit", v); }
};

class QVCDDRTOS : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDRTOS, RTOS)
  // A raster `name` in the RTOS's "Rasters" container.
  QVCDDRaster AddRaster(const char* name, DDStatus* status, int flag) {
    return QVCDDRaster(CreateChild("AddRaster", "Rasters", DDKind::Raster, name, status, flag));
  }
};

class QVCDDIFData : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDIFData, IFData)
  DDStatus SetContentType(const char* t) {
    return SetText("SetContentType", nullptr, "ContentType", t);
  }
  // *text: heap text (DDAPIHeapFree).
  DDStatus GetContentType(char** text) const {
    return GetText("GetContentType", nullptr, "ContentType", text);
  }
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  // The blob child "Blob" (created once); its handle goes to *blob if given.
  DDStatus CreateBlob(DDHandle* blob = nullptr);
  // A user-data child `name` of this IF_DATA object.
  QVCDDObject AddUserData(const char* name, DDStatus* status, int flag) {
    return QVCDDObject(CreateChild("AddUserData", nullptr, DDKind::UserData, name, status, flag));
  }
};

class QVCDDModule : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDModule, Module)
  // The module's "Typedefs" group; invalid (and *status set) when missing.
  QVCDDTypedefGroup GetTypedefs(DDStatus* status = nullptr) const;
  // The module's "Variables" group; invalid when missing.
  QVCDDVariableGroup GetVariables(DDStatus* status = nullptr) const;
  // Makes the "Variables" group when it is missing; DD_OK when it exists.
  DDStatus CreateVariables() {
    DDStatus s = DD_OK;
    (void)CreateChild("CreateVariables", nullptr, DDKind::VariableGroup, "Variables", &s, 1);
    return s;
  }
  QVCDDTypedef AddTypedefObject(const char* name, DDStatus* status, int flag = 0) {
    return QVCDDTypedef(
        CreateChild("AddTypedefObject", "Typedefs", DDKind::Typedef, name, status, flag));
  }
  // A new IF_DATA object (generated name).
  QVCDDIFData AddIF_DATA(DDStatus* status) {
    return QVCDDIFData(
        CreateChild("AddIF_DATA", nullptr, DDKind::IFData, nullptr, status, kGenerateName));
  }
  DDStatus SetModuleInfoDescription(const char* t) {
    return SetText("SetModuleInfoDescription", "ModuleInfo", "Description", t);
  }
};

// Alignments of base types (a subsystem's or a build target's), one int32 property per base type
// name ("UBYTE", "SWORD", ...), written with SetAlignment.
class QVCDDBaseTypes : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBaseTypes, BaseTypes)
  DDStatus SetAlignment(const char* base_type, std::int32_t bytes) {
    return SetI32("SetAlignment", nullptr, base_type, bytes);
  }
  // The alignment in bytes of one base type of the target, one int32 property each, named after
  // the type ("Int8" ... "Pointer"); -1 marks a type whose alignment the import does not know.
  DDStatus SetInt8Alignment(std::int32_t v) {
    return SetI32("SetInt8Alignment", nullptr, "Int8", v);
  }
  DDStatus SetUInt8Alignment(std::int32_t v) {
    return SetI32("SetUInt8Alignment", nullptr, "UInt8", v);
  }
  DDStatus SetInt16Alignment(std::int32_t v) {
    return SetI32("SetInt16Alignment", nullptr, "Int16", v);
  }
  DDStatus SetUInt16Alignment(std::int32_t v) {
    return SetI32("SetUInt16Alignment", nullptr, "UInt16", v);
  }
  DDStatus SetInt32Alignment(std::int32_t v) {
    return SetI32("SetInt32Alignment", nullptr, "Int32", v);
  }
  DDStatus SetUInt32Alignment(std::int32_t v) {
    return SetI32("SetUInt32Alignment", nullptr, "UInt32", v);
  }
  DDStatus SetFloat32Alignment(std::int32_t v) {
    return SetI32("SetFloat32Alignment", nullptr, "Float32", v);
  }
  DDStatus SetFloat64Alignment(std::int32_t v) {
    return SetI32("SetFloat64Alignment", nullptr, "Float64", v);
  }
  DDStatus SetBitfieldAlignment(std::int32_t v) {
    return SetI32("SetBitfieldAlignment", nullptr, "Bitfield", v);
  }
  DDStatus SetBoolAlignment(std::int32_t v) {
    return SetI32("SetBoolAlignment", nullptr, "Bool", v);
  }
  DDStatus SetEnumAlignment(std::int32_t v) {
    return SetI32("SetEnumAlignment", nullptr, "Enum", v);
  }
  DDStatus SetIntAlignment(std::int32_t v) { return SetI32("SetIntAlignment", nullptr, "Int", v); }
  DDStatus SetUIntAlignment(std::int32_t v) {
    return SetI32("SetUIntAlignment", nullptr, "UInt", v);
  }
  DDStatus SetUnionAlignment(std::int32_t v) {
    return SetI32("SetUnionAlignment", nullptr, "Union", v);
  }
  DDStatus SetPointerAlignment(std::int32_t v) {
    return SetI32("SetPointerAlignment", nullptr, "Pointer", v);
  }
};

class QVCDDSubsystem : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDSubsystem, Subsystem)
  QVCDDModule AddModule(const char* name, DDStatus* status, int flag) {
    return QVCDDModule(CreateChild("AddModule", nullptr, DDKind::Module, name, status, flag));
  }
  QVCDDScaling AddScalingObject(const char* name, DDStatus* status, int flag) {
    return QVCDDScaling(
        CreateChild("AddScalingObject", "Scalings", DDKind::Scaling, name, status, flag));
  }
  QVCDDVariableClass AddVariableClassObject(const char* name, DDStatus* status, int flag) {
    return QVCDDVariableClass(CreateChild("AddVariableClassObject", "VariableClasses",
                                          DDKind::VariableClass, name, status, flag));
  }
  // Standard children (invalid when missing).
  QVCDDBlockGroup GetModelView() const {
    return QVCDDBlockGroup(Member("GetModelView", "ModelView"));
  }
  QVCDDObject GetScalingGroup() const { return QVCDDObject(Member("GetScalingGroup", "Scalings")); }
  QVCDDVariableClassGroup GetVariableClassGroup() const {
    return QVCDDVariableClassGroup(Member("GetVariableClassGroup", "VariableClasses"));
  }
  QVCDDRTOS GetRTOS() const { return QVCDDRTOS(Member("GetRTOS", "RTOS")); }
  QVCDDBaseTypes GetBaseTypes() const {
    return QVCDDBaseTypes(Member("GetBaseTypes", "BaseTypes"));
  }
  // Subsystem info ("SubsystemInfo"): creator name, release date, version,
  // description, options.
  DDStatus SetSubsystemInfoCreatorName(const char* t) {
    return SetText("SetSubsystemInfoCreatorName", "SubsystemInfo", "CreatorName", t);
  }
  DDStatus SetSubsystemInfoCreatorReleaseDate(const char* t) {
    return SetText("SetSubsystemInfoCreatorReleaseDate", "SubsystemInfo", "CreatorReleaseDate", t);
  }
  DDStatus SetSubsystemInfoCreatorVersion(const char* t) {
    return SetText("SetSubsystemInfoCreatorVersion", "SubsystemInfo", "CreatorVersion", t);
  }
  DDStatus SetSubsystemInfoDescription(const char* t) {
    return SetText("SetSubsystemInfoDescription", "SubsystemInfo", "Description", t);
  }
  DDStatus SetSubsystemInfoSubsystemOptions(std::int32_t v) {
    return SetI32("SetSubsystemInfoSubsystemOptions", "SubsystemInfo", "SubsystemOptions", v);
  }
};

}  // namespace qvddapi
