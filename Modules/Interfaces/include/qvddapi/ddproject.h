// Typed wrappers of the upper tree: the dictionary root, applications with
// their imported-file records, builds with symbols, target information,
// memory segments and calibration methods. Creation calls return the new
// wrapper (invalid on failure) and set *status; flag 1 returns an existing
// child of that name instead of failing with DD_ERR_NAME_TAKEN.
//
// Standard children made with their parent:
//   application: "ApplicationInfo", "BlockGroupRefs"
//   build: "Symbols", "TargetInfo", "TargetBaseTypes"
#pragma once

#include "qvddapi/ddobject.h"
#include "qvddapi/ddsubsystem.h"
#include "qvddapi/ddvariables.h"

namespace qvddapi {

class QVCDDFileInfo : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDFileInfo, FileInfo)
  DDStatus SetFileName(const char* t) { return SetText("SetFileName", nullptr, "FileName", t); }
  DDStatus SetFileType(std::int32_t v) { return SetI32("SetFileType", nullptr, "FileType", v); }
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetFileDate(const char* t) { return SetText("SetFileDate", nullptr, "FileDate", t); }
  DDStatus SetCreatedBy(const char* t) { return SetText("SetCreatedBy", nullptr, "CreatedBy", t); }
};

class QVCDDSymbol : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDSymbol, Symbol)
  DDStatus SetAddress(const char* t) { return SetText("SetAddress", nullptr, "Address", t); }
  DDStatus SetVariableRef(DDHandle v) {
    return SetRef("SetVariableRef", nullptr, "VariableRef", v);
  }
};

class QVCDDSymbolGroup : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDSymbolGroup, SymbolGroup)
  QVCDDSymbolGroup AddSymbolGroup(const char* name, DDStatus* status, int flag) {
    return QVCDDSymbolGroup(
        CreateChild("AddSymbolGroup", nullptr, DDKind::SymbolGroup, name, status, flag));
  }
  QVCDDSymbol AddSymbolObject(const char* name, DDStatus* status, int flag) {
    return QVCDDSymbol(CreateChild("AddSymbolObject", nullptr, DDKind::Symbol, name, status, flag));
  }
};

class QVCDDMemorySegment : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDMemorySegment, MemorySegment)
  DDStatus SetMemorySegmentName(const char* t) {
    return SetText("SetMemorySegmentName", nullptr, "MemorySegmentName", t);
  }
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  DDStatus SetMemoryContent(std::int32_t v) {
    return SetI32("SetMemoryContent", nullptr, "MemoryContent", v);
  }
  DDStatus SetMemoryType(std::int32_t v) {
    return SetI32("SetMemoryType", nullptr, "MemoryType", v);
  }
  DDStatus SetMemoryLocation(std::int32_t v) {
    return SetI32("SetMemoryLocation", nullptr, "MemoryLocation", v);
  }
  // Addresses and sizes as hexadecimal texts.
  DDStatus SetStartAddress(const char* t) {
    return SetText("SetStartAddress", nullptr, "StartAddress", t);
  }
  DDStatus SetSize(const char* t) { return SetText("SetSize", nullptr, "Size", t); }
  // Appends one mirror address to the value vector "MirrorAddress".
  DDStatus AddMirrorAddress(const char* t);
  QVCDDIFData AddIF_DATA(DDStatus* status) {
    return QVCDDIFData(
        CreateChild("AddIF_DATA", nullptr, DDKind::IFData, nullptr, status, kGenerateName));
  }
};

class QVCDDCalibrationMethod : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDCalibrationMethod, CalibrationMethod)
  DDStatus SetVersion(std::uint32_t v) { return SetU32("SetVersion", nullptr, "Version", v); }
  DDStatus SetDescription(const char* t) {
    return SetText("SetDescription", nullptr, "Description", t);
  }
  // A calibration handle child (generated name) holding `count` values in
  // its property "Handles"; `flags` is reserved (pass 0).
  DDStatus AddCalibrationHandle(const std::uint32_t* values, std::uint32_t count, int flags);
};

class QVCDDBuild : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBuild, Build)
  // Creates the build `name` below `parent` (flag 1: or binds to an existing
  // one) and binds this wrapper; *status receives the result.
  QVCDDBuild(const char* name, DDHandle parent, DDStatus* status, int flag) {
    DDStatus s = CreateAndBind("QVCDDBuild", DDKind::Build, name, parent, flag);
    if (status) *status = s;
  }
  QVCDDSymbolGroup GetSymbolGroup() const {
    return QVCDDSymbolGroup(Member("GetSymbolGroup", "Symbols"));
  }
  QVCDDBaseTypes GetTargetInfoBaseTypes() const {
    return QVCDDBaseTypes(Member("GetTargetInfoBaseTypes", "TargetBaseTypes"));
  }
  QVCDDMemorySegment AddMemorySegment(const char* name, DDStatus* status, int flag) {
    return QVCDDMemorySegment(
        CreateChild("AddMemorySegment", nullptr, DDKind::MemorySegment, name, status, flag));
  }
  QVCDDCalibrationMethod AddCalibrationMethod(const char* name, DDStatus* status, int flag) {
    return QVCDDCalibrationMethod(CreateChild("AddCalibrationMethod", nullptr,
                                              DDKind::CalibrationMethod, name, status, flag));
  }
  DDStatus SetTargetInfoEPROMIdentifier(const char* t) {
    return SetText("SetTargetInfoEPROMIdentifier", "TargetInfo", "EPROMIdentifier", t);
  }
  DDStatus SetTargetInfoEPROMIdentifierAddress(std::uint32_t v) {
    return SetU32("SetTargetInfoEPROMIdentifierAddress", "TargetInfo", "EPROMIdentifierAddress", v);
  }
};

class QVCDDApplication : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDApplication, Application)
  // Creates the application `name` below `parent` (the root) and binds.
  DDStatus Create(const char* name, DDHandle parent, int flag) {
    return CreateAndBind("Create", DDKind::Application, name, parent, flag);
  }
  QVCDDFileInfo AddImportedFile(DDStatus* status) {
    return QVCDDFileInfo(
        CreateChild("AddImportedFile", nullptr, DDKind::FileInfo, nullptr, status, kGenerateName));
  }
  QVCDDBuild AddBuild(const char* name, DDStatus* status, int flag) {
    return QVCDDBuild(CreateChild("AddBuild", nullptr, DDKind::Build, name, status, flag));
  }
  // Records a block-group reference: handle property `name` = `block_group`
  // on the member "BlockGroupRefs". `flags` is reserved (pass 0).
  DDStatus AddBlockGroupRef(const char* name, DDHandle block_group, int flags = 0) {
    (void)flags;
    return SetRef("AddBlockGroupRef", "BlockGroupRefs", name, block_group);
  }
  // The member holding the block-group references (one property each).
  QVCDDObject GetBlockGroupRefs() const {
    return QVCDDObject(Member("GetBlockGroupRefs", "BlockGroupRefs"));
  }
  // Application info ("ApplicationInfo").
  DDStatus SetApplicationInfoCreatorName(const char* t) {
    return SetText("SetApplicationInfoCreatorName", "ApplicationInfo", "CreatorName", t);
  }
  DDStatus SetApplicationInfoCreatorReleaseDate(const char* t) {
    return SetText("SetApplicationInfoCreatorReleaseDate", "ApplicationInfo", "CreatorReleaseDate",
                   t);
  }
  DDStatus SetApplicationInfoCreatorVersion(const char* t) {
    return SetText("SetApplicationInfoCreatorVersion", "ApplicationInfo", "CreatorVersion", t);
  }
  DDStatus SetApplicationInfoDescription(const char* t) {
    return SetText("SetApplicationInfoDescription", "ApplicationInfo", "Description", t);
  }
  // An annotation below "ApplicationInfo" (generated name).
  QVCDDAnnotation CreateApplicationInfoAnnotation(DDStatus* status) {
    return QVCDDAnnotation(CreateChild("CreateApplicationInfoAnnotation", "ApplicationInfo",
                                       DDKind::Annotation, nullptr, status, kGenerateName));
  }
};

// The dictionary root (handle 0).
class QVCDDDataDict : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDDataDict, Root)
  // Makes the root's standard children ("Subsystems"); DD_OK when present.
  DDStatus AddDefaultChildren() { return CreateSubsystems(); }
  // Makes the "Subsystems" container; DD_OK when it exists already.
  DDStatus CreateSubsystems() {
    DDStatus s = DD_OK;
    (void)CreateChild("CreateSubsystems", nullptr, DDKind::Container, "Subsystems", &s, 1);
    return s;
  }
  QVCDDApplication AddApplication(const char* name, DDStatus* status, int flag) {
    return QVCDDApplication(
        CreateChild("AddApplication", nullptr, DDKind::Application, name, status, flag));
  }
  // A subsystem in "Subsystems" (DD_ERR_NO_CONTAINER without it).
  QVCDDSubsystem AddSubsystemObject(const char* name, DDStatus* status, int flag) {
    return QVCDDSubsystem(
        CreateChild("AddSubsystemObject", "Subsystems", DDKind::Subsystem, name, status, flag));
  }
};

}  // namespace qvddapi
