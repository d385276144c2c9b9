// The typed wrappers build the standard tree the importers expect.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// Builds the tree an importer makes, one step per call, and checks that each wrapper returns a
// usable object. Flag 1 on creation calls returns the object of that name if it is already there,
// so repeating an import step does not fail.
TEST(TypedWrappers, SkeletonOfAnImport) {
  QvDDNew();
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  ASSERT_TRUE(root.IsValid());
  // The root's standard children, such as Subsystems, are added before anything is created under
  // them.
  ASSERT_EQ(root.AddDefaultChildren(), DD_OK);
  QVCDDApplication app;
  ASSERT_EQ(app.Create("engine.dbc", kDDRootHandle, 1), DD_OK);
  EXPECT_EQ(app.SetApplicationInfoCreatorName("DBC"), DD_OK);
  // The imported-file record is created without a name, so its status comes back only through
  // `st`.
  QVCDDFileInfo file = app.AddImportedFile(&st);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(file.SetFileType(5), DD_OK);
  // The constructor creates the build under the application, or returns the existing one because
  // the flag is 1.
  QVCDDBuild build("Build", app.GetHandle(), &st, 1);
  ASSERT_EQ(st, DD_OK);
  QVCDDSymbolGroup symbols = build.GetSymbolGroup().AddSymbolGroup("Module", &st, 0);
  EXPECT_EQ(st, DD_OK);
  EXPECT_TRUE(symbols.AddSymbolObject("s", &st, 0).IsValid());
  QVCDDSubsystem sub = root.AddSubsystemObject("engine.dbc", &st, 0);
  ASSERT_EQ(st, DD_OK);
  // The subsystem's model view is registered under the property name "engine.dbc" in the
  // application's block group references. The next lines read the name back.
  EXPECT_EQ(app.AddBlockGroupRef("engine.dbc", sub.GetModelView().GetHandle()), DD_OK);
  QVCListOfCharBuffers* refs = nullptr;
  // The list is allocated for the caller and released with `delete` once its first name has been
  // checked.
  ASSERT_EQ(app.GetBlockGroupRefs().GetListOfPropertyNames(&refs), DD_OK);
  EXPECT_STREQ(refs->GetText(), "engine.dbc");
  delete refs;
  QVCDDModule module = sub.AddModule("Module", &st, 1);
  ASSERT_EQ(st, DD_OK);
  QVCDDTypedef t = module.AddTypedefObject("Int8", &st, 0);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(module.GetTypedefs().GetChildByPath("Int8", 1).GetHandle(), t.GetHandle());
  QVCDDVariableClass cls = sub.AddVariableClassObject("Measurement", &st, 0);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(cls.AddDefaultChildren(), DD_OK);
  QVCDDRaster raster = sub.GetRTOS().AddRaster("ID: 1", &st, 0);
  ASSERT_EQ(st, DD_OK);
  // The raster is found again by its path under the subsystem, which shows it was created in the
  // standard RTOS/Rasters container.
  EXPECT_EQ(sub.GetChildByPath("RTOS/Rasters/ID: 1", 0).GetHandle(), raster.GetHandle());
  QVCDDBlockGroup node = sub.GetModelView().AddBlockGroup("ECU", &st, 1);
  QVCDDBlock block = node.AddBlockObject("Msg", &st, 0);
  QVCDDBlockVariable bv = block.AddBlockVariable("Msg", &st, 0);
  ASSERT_EQ(st, DD_OK);
  QVCDDVariable var = module.GetVariables().AddVariableObject("Msg", &st, 0);
  // Both references point at objects made above, so they name live targets and are accepted.
  EXPECT_EQ(bv.SetVariableRef(var.GetHandle()), DD_OK);
  EXPECT_EQ(var.SetClass(cls.GetHandle()), DD_OK);
  EXPECT_EQ(var.SetWidthToEmpty(), DD_OK);
  QVCDDAnnotation note = var.AddAnnotation(&st);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(note.SetText("comment"), DD_OK);
  QVCDDIFData ifd = module.AddIF_DATA(&st);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(ifd.SetContentType("XCP"), DD_OK);
  char* content = nullptr;
  // The returned text is a heap copy. It is freed with DDAPIHeapFree, not `delete`.
  ASSERT_EQ(ifd.GetContentType(&content), DD_OK);
  EXPECT_STREQ(content, "XCP");
  DDAPIHeapFree(content);
  EXPECT_EQ(ifd.CreateBlob(), DD_OK);
  EXPECT_TRUE(ifd.AddUserData("XCP_ON_CAN", &st, 0).IsValid());

  // Only one object of each of these kinds was created, so each count is exactly 1. Standard
  // children and containers add no extra Application, Subsystem or Variable.
  auto counts = QvDDCountsByKind();
  EXPECT_EQ(counts["Application"], 1u);
  EXPECT_EQ(counts["Subsystem"], 1u);
  EXPECT_EQ(counts["Variable"], 1u);
  // The text dump and the JSON dump are checked separately, one for the subsystem's name and kind
  // and one for a raster kind.
  EXPECT_NE(QvDDDumpText().find("engine.dbc [Subsystem"), std::string::npos);
  EXPECT_NE(QvDDDumpJson().find("\"kind\": \"Raster\""), std::string::npos);
}

// Creation calls that need a standard container fail with DD_ERR_NO_CONTAINER when that container
// is missing.
TEST(TypedWrappers, MemberCallsFailWithoutTheirContainer) {
  QvDDNew();
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  // Deleting the root's Subsystems container leaves AddSubsystemObject nowhere to put the new
  // subsystem.
  QVCDDObject(root.GetChildByPath("Subsystems", 1).GetHandle()).Delete();
  (void)root.AddSubsystemObject("s", &st, 0);
  EXPECT_EQ(st, DD_ERR_NO_CONTAINER);
  QVCDDVariable v;
  QVCDDApplication app = root.AddApplication("a", &st, 0);
  // The variable is created directly under an application, outside any variable group, so it has
  // no container for components.
  ASSERT_EQ(v.Create("v", app.GetHandle(), 0), DD_OK);
  (void)v.AddComponent("c", &st);
  EXPECT_EQ(st, DD_ERR_NO_CONTAINER);
  // A second Create with the same name and flag 0 is refused. The wrapper is left empty even
  // though it held a valid handle before the call.
  EXPECT_EQ(v.Create("v", app.GetHandle(), 0), DD_ERR_NAME_TAKEN);
  EXPECT_FALSE(v.IsValid());
}

// Global properties must start from the initialised struct. A zero-filled one is refused as an
// invalid argument.
TEST(TypedWrappers, GlobalPropertiesAndEnvironment) {
  QvDDNew();
  DDGlobalProperty rec;
  ASSERT_EQ(DDInitGlobalPropertyStruct(&rec), DD_OK);
  rec.value = 2;
  rec.property_id = 6015;
  ASSERT_EQ(DDSetGlobalProperty(0, &rec), DD_OK);
  std::int32_t value = 0;
  ASSERT_EQ(QvDDGetGlobalProperty(6015, &value), DD_OK);
  EXPECT_EQ(value, 2);
  // A value-initialised struct skips DDInitGlobalPropertyStruct, and the set is rejected for that
  // reason.
  DDGlobalProperty raw{};
  EXPECT_EQ(DDSetGlobalProperty(0, &raw), DD_ERR_INVALID_ARGUMENT);

  char* lang = nullptr;
  // The size starts smaller than the value needs. "GERMAN-LONG" is 11 characters plus the
  // terminator, 12 in all, so after the read the reported size must reach at least 12.
  std::uint32_t size = 4;
  // Before QvDDSetEnvVar, a fresh dictionary has no LANG entry.
  EXPECT_EQ(QVCDDDataDictionary::GetEnvVar("LANG", &lang, &size), DD_ERR_NOT_FOUND);
  ASSERT_EQ(QvDDSetEnvVar("LANG", "GERMAN-LONG"), DD_OK);
  ASSERT_EQ(QVCDDDataDictionary::GetEnvVar("LANG", &lang, &size), DD_OK);
  EXPECT_STREQ(lang, "GERMAN-LONG");
  EXPECT_GE(size, 12u);
  DDAPIHeapFree(lang);
}

}  // namespace

namespace {

// One object of each kind that has setters, made through the API.
struct Skeleton {
  // Makes a new dictionary with one object for each kind that has setters. The standard children
  // each kind needs (target info, group info, RTOS) are reached through their getters. Statuses
  // are not checked here; a failed step shows up later as kDDNoHandle in the map.
  Skeleton() {
    QvDDNew();
    DDStatus st;
    QVCDDDataDict root(kDDRootHandle);
    QVCDDApplication app = root.AddApplication("app", &st, 0);
    QVCDDBuild build = app.AddBuild("b", &st, 0);
    QVCDDSubsystem sub = root.AddSubsystemObject("s", &st, 0);
    QVCDDModule module = sub.AddModule("Module", &st, 0);
    QVCDDVariableGroup vars = module.GetVariables();
    QVCDDBlockGroup view = sub.GetModelView();
    QVCDDBlock block = view.AddBlockObject("blk", &st, 0);
    QVCDDVariable var = vars.AddVariableObject("v", &st, 0);
    // Keys are the kinds the setter and creation tables name. The root is left out, and a test
    // that needs it adds it itself.
    by_kind = {
        {DDKind::Application, app.GetHandle()},
        {DDKind::FileInfo, app.AddImportedFile(&st).GetHandle()},
        {DDKind::Build, build.GetHandle()},
        {DDKind::Symbol, build.GetSymbolGroup().AddSymbolObject("sym", &st, 0).GetHandle()},
        {DDKind::BaseTypes, build.GetTargetInfoBaseTypes().GetHandle()},
        {DDKind::MemorySegment, build.AddMemorySegment("seg", &st, 0).GetHandle()},
        {DDKind::CalibrationMethod, build.AddCalibrationMethod("cm", &st, 0).GetHandle()},
        {DDKind::Subsystem, sub.GetHandle()},
        {DDKind::Module, module.GetHandle()},
        {DDKind::Scaling, sub.AddScalingObject("sc", &st, 0).GetHandle()},
        {DDKind::VariableClass, sub.AddVariableClassObject("vc", &st, 0).GetHandle()},
        {DDKind::Raster, sub.GetRTOS().AddRaster("r", &st, 0).GetHandle()},
        {DDKind::IFData, module.AddIF_DATA(&st).GetHandle()},
        {DDKind::Typedef, module.AddTypedefObject("t", &st, 0).GetHandle()},
        {DDKind::VariableGroup, vars.GetHandle()},
        {DDKind::Variable, var.GetHandle()},
        {DDKind::Annotation, var.AddAnnotation(&st).GetHandle()},
        {DDKind::BlockGroup, view.GetHandle()},
        {DDKind::Block, block.GetHandle()},
        {DDKind::BlockVariable, block.AddBlockVariable("bv", &st, 0).GetHandle()},
    };
    (void)QVCDDBlockGroup(view.GetHandle()).CreateGroupInfo();
    (void)QVCDDVariableGroup(vars.GetHandle()).CreateGroupInfo();
  }
  // Maps each kind to the handle of its sample object. Lookups use `at`, so a missing kind throws
  // instead of yielding a zero handle.
  std::map<DDKind, DDHandle> by_kind;
};

// Tells whether the object, or its named standard child when `member` is set, lists `prop` among
// its property names. A failed listing counts as not found.
bool HasProperty(DDHandle h, const char* member, const char* prop) {
  QVCDDObject o(h);
  // Flag 1 is passed to the path lookup, as in the other standard-child lookups in these tests.
  if (member) o = o.GetChildByPath(member, 1);
  QVCListOfCharBuffers* names = nullptr;
  if (o.GetListOfPropertyNames(&names) != DD_OK) return false;
  bool found = false;
  // Walks the whole linked list of names even after a match, so the list is always complete when
  // it is deleted below.
  for (const QVCListOfCharBuffers* n = names; n; n = n->GetNext())
    found = found || std::string(n->GetText()) == prop;
  delete names;
  return found;
}

// One row of the setter table: the kind it applies to, where its property lives and how to call it
// on a handle.
struct Setter {
  const char* name;
  DDKind kind;
  const char* member;  // standard child holding the property, or null
  const char* prop;
  // Builds a wrapper of the setter's class from the handle and calls the setter, so the same row
  // can be tried on a valid, an empty and a wrong-kind handle.
  std::function<DDStatus(DDHandle)> call;
};

// Adapts a setter that takes one text into a call on a handle. The text is always "t".
template <typename W>
std::function<DDStatus(DDHandle)> Call(DDStatus (W::*f)(const char*)) {
  return [f](DDHandle h) {
    W w(h);
    return (w.*f)("t");
  };
}
// Adapts a setter that takes one value. T is deduced from both the member pointer and the value,
// so the argument must have exactly the setter's parameter type. That is why the table writes
// std::int32_t{5}, 16u or DDHandle{3}.
template <typename W, typename T>
std::function<DDStatus(DDHandle)> Call(DDStatus (W::*f)(T), T v) {
  return [f, v](DDHandle h) {
    W w(h);
    return (w.*f)(v);
  };
}

// Every setter writes its property on its kind, and fails on an empty wrapper
// and on an object of another kind.
TEST(TypedWrappers, SettersWriteTheirPropertyAndCheckTheObject) {
  using V = QVCDDVariable;
  // These arrays and the list are captured by reference in the table's lambdas, so they must
  // outlive every call in the loop below.
  const double coeffs[] = {1, 2};
  QVCListOfCharBuffers list("x");
  // Some setters take pointers, counts or extra arguments, so they use hand-written lambdas
  // instead of Call.
  const std::vector<Setter> setters = {
      {"SetApplicationInfoCreatorName", DDKind::Application, "ApplicationInfo", "CreatorName",
       Call(&QVCDDApplication::SetApplicationInfoCreatorName)},
      {"SetApplicationInfoCreatorReleaseDate", DDKind::Application, "ApplicationInfo",
       "CreatorReleaseDate", Call(&QVCDDApplication::SetApplicationInfoCreatorReleaseDate)},
      {"SetApplicationInfoCreatorVersion", DDKind::Application, "ApplicationInfo", "CreatorVersion",
       Call(&QVCDDApplication::SetApplicationInfoCreatorVersion)},
      {"SetApplicationInfoDescription", DDKind::Application, "ApplicationInfo", "Description",
       Call(&QVCDDApplication::SetApplicationInfoDescription)},
      {"SetFileName", DDKind::FileInfo, nullptr, "FileName", Call(&QVCDDFileInfo::SetFileName)},
      {"SetFileType", DDKind::FileInfo, nullptr, "FileType",
       Call(&QVCDDFileInfo::SetFileType, std::int32_t{5})},
      {"SetFileDate", DDKind::FileInfo, nullptr, "FileDate", Call(&QVCDDFileInfo::SetFileDate)},
      {"SetCreatedBy", DDKind::FileInfo, nullptr, "CreatedBy", Call(&QVCDDFileInfo::SetCreatedBy)},
      {"SetTargetInfoEPROMIdentifier", DDKind::Build, "TargetInfo", "EPROMIdentifier",
       Call(&QVCDDBuild::SetTargetInfoEPROMIdentifier)},
      {"SetTargetInfoEPROMIdentifierAddress", DDKind::Build, "TargetInfo", "EPROMIdentifierAddress",
       Call(&QVCDDBuild::SetTargetInfoEPROMIdentifierAddress, 16u)},
      {"Symbol SetAddress", DDKind::Symbol, nullptr, "Address", Call(&QVCDDSymbol::SetAddress)},
      {"SetAlignment", DDKind::BaseTypes, nullptr, "UBYTE",
       [](DDHandle h) { return QVCDDBaseTypes(h).SetAlignment("UBYTE", 1); }},
      {"SetMemorySegmentName", DDKind::MemorySegment, nullptr, "MemorySegmentName",
       Call(&QVCDDMemorySegment::SetMemorySegmentName)},
      {"SetMemoryType", DDKind::MemorySegment, nullptr, "MemoryType",
       Call(&QVCDDMemorySegment::SetMemoryType, std::int32_t{1})},
      {"SetStartAddress", DDKind::MemorySegment, nullptr, "StartAddress",
       Call(&QVCDDMemorySegment::SetStartAddress)},
      {"AddMirrorAddress", DDKind::MemorySegment, nullptr, "MirrorAddress",
       Call(&QVCDDMemorySegment::AddMirrorAddress)},
      {"CalibrationMethod SetVersion", DDKind::CalibrationMethod, nullptr, "Version",
       Call(&QVCDDCalibrationMethod::SetVersion, 2u)},
      {"SetSubsystemInfoCreatorName", DDKind::Subsystem, "SubsystemInfo", "CreatorName",
       Call(&QVCDDSubsystem::SetSubsystemInfoCreatorName)},
      {"SetSubsystemInfoSubsystemOptions", DDKind::Subsystem, "SubsystemInfo", "SubsystemOptions",
       Call(&QVCDDSubsystem::SetSubsystemInfoSubsystemOptions, std::int32_t{4})},
      {"SetModuleInfoDescription", DDKind::Module, "ModuleInfo", "Description",
       Call(&QVCDDModule::SetModuleInfoDescription)},
      {"SetConversionType", DDKind::Scaling, nullptr, "ConversionType",
       Call(&QVCDDScaling::SetConversionType, std::int32_t{3})},
      {"SetLSB", DDKind::Scaling, nullptr, "LSB", Call(&QVCDDScaling::SetLSB, 0.5)},
      {"SetCoefficients", DDKind::Scaling, nullptr, "Coefficients",
       [&](DDHandle h) { return QVCDDScaling(h).SetCoefficients(coeffs, 2); }},
      {"SetConversionStrings", DDKind::Scaling, nullptr, "ConversionStrings",
       [&](DDHandle h) { return QVCDDScaling(h).SetConversionStrings(&list); }},
      {"SetDefaultValue", DDKind::Scaling, nullptr, "DefaultValue",
       Call(&QVCDDScaling::SetDefaultValue)},
      {"SetConst", DDKind::VariableClass, nullptr, "Const",
       Call(&QVCDDVariableClass::SetConst, std::int32_t{1})},
      {"SetRasterID", DDKind::Raster, nullptr, "RasterID", Call(&QVCDDRaster::SetRasterID, 7u)},
      {"SetRate", DDKind::Raster, nullptr, "Rate", Call(&QVCDDRaster::SetRate, 1.0)},
      {"SetContentType", DDKind::IFData, nullptr, "ContentType",
       Call(&QVCDDIFData::SetContentType)},
      {"SetBaseType", DDKind::Typedef, nullptr, "BaseType", Call(&QVCDDTypedef::SetBaseType)},
      {"SetBaseTypeEnum", DDKind::Typedef, nullptr, "BaseTypeEnum",
       Call(&QVCDDTypedef::SetBaseTypeEnum, std::int32_t{12})},
      {"SetCreateTypedef", DDKind::Typedef, nullptr, "CreateTypedef",
       Call(&QVCDDTypedef::SetCreateTypedef, std::int32_t{1})},
      {"Typedef SetType", DDKind::Typedef, nullptr, "Type",
       Call(&QVCDDTypedef::SetType, DDHandle{3})},
      {"Typedef SetWidth", DDKind::Typedef, nullptr, "Width", Call(&QVCDDTypedef::SetWidth, 4u)},
      {"Typedef SetArrayWidth", DDKind::Typedef, nullptr, "ArrayWidth",
       [](DDHandle h) {
         // Two dimensions, within the one to three that SetArrayWidth accepts.
         const std::uint32_t dims[] = {8, 4};
         return QVCDDTypedef(h).SetArrayWidth(dims, 2);
       }},
      {"Typedef SetAddressMode", DDKind::Typedef, nullptr, "AddressMode",
       Call(&QVCDDTypedef::SetAddressMode, 2u)},
      {"Typedef SetVolatile", DDKind::Typedef, nullptr, "Volatile",
       Call(&QVCDDTypedef::SetVolatile, std::int32_t{1})},
      {"Typedef SetConst", DDKind::Typedef, nullptr, "Const",
       Call(&QVCDDTypedef::SetConst, std::int32_t{1})},
      {"Typedef SetDeposit", DDKind::Typedef, nullptr, "Deposit",
       Call(&QVCDDTypedef::SetDeposit, std::int32_t{8})},
      {"SetGroupInfoDescription", DDKind::VariableGroup, "GroupInfo", "Description",
       Call(&QVCDDVariableGroup::SetGroupInfoDescription)},
      {"SetType", DDKind::Variable, nullptr, "Type", Call(&V::SetType, DDHandle{3})},
      {"SetScaling", DDKind::Variable, nullptr, "Scaling", Call(&V::SetScaling, DDHandle{3})},
      {"SetDisplayIdentifier", DDKind::Variable, nullptr, "DisplayIdentifier",
       Call(&V::SetDisplayIdentifier)},
      {"SetNumberOfBits", DDKind::Variable, nullptr, "NumberOfBits", Call(&V::SetNumberOfBits, 8u)},
      {"SetByteOrder", DDKind::Variable, nullptr, "ByteOrder",
       Call(&V::SetByteOrder, std::int32_t{1})},
      {"SetMin", DDKind::Variable, nullptr, "Min", Call(&V::SetMin, -1.0)},
      {"SetKeywords", DDKind::Variable, nullptr, "Keywords",
       [&](DDHandle h) { return V(h).SetKeywords(&list); }},
      {"SetValue", DDKind::Variable, nullptr, "Value",
       [&](DDHandle h) { return V(h).SetValue(coeffs, 1, 2); }},
      {"SetAuthor", DDKind::Annotation, nullptr, "Author", Call(&QVCDDAnnotation::SetAuthor)},
      {"SetGroupInfoGroupName", DDKind::BlockGroup, "GroupInfo", "GroupName",
       Call(&QVCDDBlockGroup::SetGroupInfoGroupName)},
      {"SetBlockType", DDKind::Block, nullptr, "BlockType",
       Call(&QVCDDBlock::SetBlockType, std::int32_t{200})},
      {"SetVariableRef", DDKind::BlockVariable, nullptr, "VariableRef",
       Call(&QVCDDBlockVariable::SetVariableRef, DDHandle{3})},
  };
  // One skeleton serves every row, so setters that share a kind all write to the same object.
  Skeleton sk;
  // Each row is tried three ways. On its own kind it must succeed and leave the property; on an
  // empty wrapper it gets DD_ERR_INVALID_HANDLE; on the root, which no setter targets, it gets
  // DD_ERR_WRONG_KIND.
  for (const Setter& s : setters) {
    DDHandle h = sk.by_kind.at(s.kind);
    ASSERT_NE(h, kDDNoHandle) << s.name;
    EXPECT_EQ(s.call(h), DD_OK) << s.name;
    // When a row names a member, the property is looked for on that standard child, not on the
    // object itself.
    EXPECT_TRUE(HasProperty(h, s.member, s.prop)) << s.name;
    EXPECT_EQ(s.call(kDDNoHandle), DD_ERR_INVALID_HANDLE) << s.name;
    EXPECT_EQ(s.call(kDDRootHandle), DD_ERR_WRONG_KIND) << s.name;
  }
}

// A reference must name a live object: a handle never made and the handle of
// a deleted object are refused with their own status and nothing is written.
TEST(TypedWrappers, ReferenceSettersRefuseATargetThatIsNotThere) {
  // Reference setters must check that their target exists before writing anything.
  QvDDNew();
  DDStatus st;
  QVCDDSubsystem sub = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("s", &st, 0);
  QVCDDModule module = sub.AddModule("Module", &st, 0);
  QVCDDVariable var = module.GetVariables().AddVariableObject("v", &st, 0);
  QVCDDTypedef type = module.AddTypedefObject("t", &st, 0);
  ASSERT_EQ(st, DD_OK);
  // A typedef is created and deleted at once, so its handle was real once but is no longer live.
  QVCDDTypedef gone = module.AddTypedefObject("gone", &st, 0);
  const DDHandle deleted = gone.GetHandle();
  ASSERT_EQ(gone.Delete(), DD_OK);
  QVCDDApplication app;
  ASSERT_EQ(app.Create("a", kDDRootHandle, 0), DD_OK);
  // Three dead targets are tried: a deleted object, the empty handle and a number never handed
  // out.
  for (DDHandle target : {deleted, kDDNoHandle, DDHandle{999999}}) {
    EXPECT_EQ(var.SetType(target), DD_ERR_NO_TARGET) << target;
    EXPECT_EQ(var.SetClass(target), DD_ERR_NO_TARGET) << target;
    EXPECT_EQ(var.SetScaling(target), DD_ERR_NO_TARGET) << target;
    EXPECT_EQ(type.SetType(target), DD_ERR_NO_TARGET) << target;
    EXPECT_EQ(app.AddBlockGroupRef("x", target), DD_ERR_NO_TARGET);
  }
  DDHandle read = 0;
  // None of the refused calls wrote Type, so the property does not exist yet.
  EXPECT_EQ(var.ReadDDHandleFromDDK("Type", &read), DD_ERR_NOT_FOUND);
  ASSERT_EQ(var.SetType(type.GetHandle()), DD_OK);
  // Once a valid target is stored, a refused call must leave the stored value as it was, as the
  // read just after shows.
  EXPECT_EQ(var.SetType(deleted), DD_ERR_NO_TARGET);
  ASSERT_EQ(var.ReadDDHandleFromDDK("Type", &read), DD_OK);
  EXPECT_EQ(read, type.GetHandle());
  // The object's own checks come first.
  EXPECT_EQ(QVCDDVariable(kDDNoHandle).SetType(deleted), DD_ERR_INVALID_HANDLE);
}

// The array width keeps its dimensions in the order given, for one to three
// dimensions, and refuses other counts.
TEST(TypedWrappers, ArrayWidthKeepsTheDimensionsInOrder) {
  // ArrayWidth is stored as a double array with one row and one column per dimension.
  QvDDNew();
  DDStatus st;
  QVCDDSubsystem sub = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("s", &st, 0);
  QVCDDModule module = sub.AddModule("Module", &st, 0);
  QVCDDVariable var = module.GetVariables().AddVariableObject("v", &st, 0);
  // Holds four values so that the over-long count 4 can be tried without reading past the array.
  const std::uint32_t dims[] = {8, 4, 2, 1};
  for (std::uint32_t count = 1; count <= 3; ++count) {
    // For count 2, the read-back must give rows 1, cols 2 and values 8 and 4, in that order.
    ASSERT_EQ(var.SetArrayWidth(dims, count), DD_OK);
    double* values = nullptr;
    std::uint32_t rows = 0, cols = 0;
    ASSERT_EQ(var.ReadDoubleArrayFromDDK("ArrayWidth", &values, &rows, &cols), DD_OK);
    EXPECT_EQ(rows, 1u);
    ASSERT_EQ(cols, count);
    for (std::uint32_t i = 0; i < count; ++i) EXPECT_EQ(values[i], dims[i]);
    // The array read is allocated by the library and freed with DDAPIHeapFree.
    DDAPIHeapFree(values);
  }
  // Zero dimensions and four dimensions are both outside one to three. A null array is refused
  // even with a valid count.
  EXPECT_EQ(var.SetArrayWidth(dims, 0), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(var.SetArrayWidth(dims, 4), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(var.SetArrayWidth(nullptr, 1), DD_ERR_INVALID_ARGUMENT);
}

}  // namespace

namespace {

// One row of the creation table: the kind of parent it needs, the kind it must produce and how to
// call it.
struct Creation {
  const char* name;
  DDKind parent_kind;
  DDKind child_kind;
  // Calls the creation on a wrapper of `parent` with `name` and `flag`.
  std::function<DDHandle(DDHandle parent, const char* name, DDStatus*, int flag)> call;
};

// Adapts a named creation member of wrapper P, which returns a child wrapper C, into a call that
// gives back only the handle. The flag decides whether an existing name is refused (0) or returned
// (1).
template <typename P, typename C>
std::function<DDHandle(DDHandle, const char*, DDStatus*, int)> Add(C (P::*f)(const char*, DDStatus*,
                                                                             int)) {
  return [f](DDHandle h, const char* n, DDStatus* st, int flag) {
    P p(h);
    return (p.*f)(n, st, flag).GetHandle();
  };
}

// Every named creation: made once, refused (5013) with flag 0, returned with
// flag 1, and refused on an empty wrapper.
TEST(TypedWrappers, NamedCreationsFollowOneRule) {
  // Constructors and QVCDDVariable::Create are listed next to the Add methods so they are checked
  // against the same rule.
  const std::vector<Creation> creations = {
      {"AddApplication", DDKind::Root, DDKind::Application, Add(&QVCDDDataDict::AddApplication)},
      {"AddSubsystemObject", DDKind::Root, DDKind::Subsystem,
       Add(&QVCDDDataDict::AddSubsystemObject)},
      {"AddBuild", DDKind::Application, DDKind::Build, Add(&QVCDDApplication::AddBuild)},
      {"AddMemorySegment", DDKind::Build, DDKind::MemorySegment,
       Add(&QVCDDBuild::AddMemorySegment)},
      {"AddCalibrationMethod", DDKind::Build, DDKind::CalibrationMethod,
       Add(&QVCDDBuild::AddCalibrationMethod)},
      {"AddModule", DDKind::Subsystem, DDKind::Module, Add(&QVCDDSubsystem::AddModule)},
      {"AddScalingObject", DDKind::Subsystem, DDKind::Scaling,
       Add(&QVCDDSubsystem::AddScalingObject)},
      {"AddVariableClassObject", DDKind::Subsystem, DDKind::VariableClass,
       Add(&QVCDDSubsystem::AddVariableClassObject)},
      {"AddTypedefObject", DDKind::Module, DDKind::Typedef, Add(&QVCDDModule::AddTypedefObject)},
      {"AddVariableGroup", DDKind::VariableGroup, DDKind::VariableGroup,
       Add(&QVCDDVariableGroup::AddVariableGroup)},
      {"AddVariableObject", DDKind::VariableGroup, DDKind::Variable,
       Add(&QVCDDVariableGroup::AddVariableObject)},
      {"AddBlockGroup", DDKind::BlockGroup, DDKind::BlockGroup,
       Add(&QVCDDBlockGroup::AddBlockGroup)},
      {"AddBlockObject", DDKind::BlockGroup, DDKind::Block, Add(&QVCDDBlockGroup::AddBlockObject)},
      {"AddBlockVariable", DDKind::Block, DDKind::BlockVariable,
       Add(&QVCDDBlock::AddBlockVariable)},
      {"AddUserData", DDKind::IFData, DDKind::UserData, Add(&QVCDDIFData::AddUserData)},
      {"QVCDDBuild", DDKind::Application, DDKind::Build,
       [](DDHandle h, const char* n, DDStatus* st, int flag) {
         return QVCDDBuild(n, h, st, flag).GetHandle();
       }},
      {"QVCDDBlockGroup", DDKind::BlockGroup, DDKind::BlockGroup,
       [](DDHandle h, const char* n, DDStatus* st, int flag) {
         return QVCDDBlockGroup(n, h, st, flag).GetHandle();
       }},
      {"QVCDDVariable::Create", DDKind::VariableGroup, DDKind::Variable,
       [](DDHandle h, const char* n, DDStatus* st, int flag) {
         // Create returns its status instead of filling a pointer, so the lambda copies it into
         // `*st` to match the other rows.
         QVCDDVariable v;
         *st = v.Create(n, h, flag);
         return v.GetHandle();
       }},
  };
  // The skeleton supplies a parent of each kind. The root is added by hand because the skeleton
  // does not map it.
  Skeleton sk;
  sk.by_kind[DDKind::Root] = kDDRootHandle;
  for (const Creation& c : creations) {
    DDHandle parent = sk.by_kind.at(c.parent_kind);
    // The status is set before the first call so every later check reads a defined value.
    DDStatus st = 1;
    DDHandle made = c.call(parent, "made", &st, 0);
    ASSERT_EQ(st, DD_OK) << c.name;
    EXPECT_EQ(QVCDDObject(made).GetKind(), c.child_kind) << c.name;
    // A second create with flag 0 and the same name must give the empty handle and
    // DD_ERR_NAME_TAKEN.
    EXPECT_EQ(c.call(parent, "made", &st, 0), kDDNoHandle) << c.name;
    EXPECT_EQ(st, DD_ERR_NAME_TAKEN) << c.name;
    // With flag 1 the same call returns the object already made, with status OK, instead of a new
    // one.
    EXPECT_EQ(c.call(parent, "made", &st, 1), made) << c.name;
    EXPECT_EQ(st, DD_OK) << c.name;
    (void)c.call(kDDNoHandle, "x", &st, 0);
    EXPECT_EQ(st, DD_ERR_INVALID_HANDLE) << c.name;
    // The child is deleted before the next row. AddVariableObject and QVCDDVariable::Create both
    // put a Variable named "made" under the same group, so without this delete the later row's
    // first call would be refused as taken.
    ASSERT_EQ(QVCDDObject(made).Delete(), DD_OK) << c.name;
  }
}

// The unnamed creations give each new child its own generated name.
TEST(TypedWrappers, UnnamedCreationsGenerateNames) {
  // Children created without a name must still each get an object of their own.
  Skeleton sk;
  DDStatus st;
  QVCDDApplication app(sk.by_kind.at(DDKind::Application));
  QVCDDFileInfo a = app.AddImportedFile(&st);
  QVCDDFileInfo b = app.AddImportedFile(&st);
  ASSERT_EQ(st, DD_OK);
  // Two imported-file records under the same application must be distinct objects.
  EXPECT_NE(a.GetHandle(), b.GetHandle());
  QVCDDCalibrationMethod cm(sk.by_kind.at(DDKind::CalibrationMethod));
  const std::uint32_t values[] = {1, 2, 3};
  // The three values go into a new child of the calibration method, and index 2 of its Handles
  // property must read back as the third value, 3.
  ASSERT_EQ(cm.AddCalibrationHandle(values, 3, 0), DD_OK);
  std::uint32_t v = 0;
  ASSERT_EQ(cm.GetFirstChild().ReadUInt32ScalarFromDDK("Handles", &v, 2), DD_OK);
  EXPECT_EQ(v, 3u);
  // A default-constructed application wrapper holds no object, so the unnamed creation fails with
  // the empty handle and DD_ERR_INVALID_HANDLE.
  EXPECT_EQ(QVCDDApplication().AddImportedFile(&st).GetHandle(), kDDNoHandle);
  EXPECT_EQ(st, DD_ERR_INVALID_HANDLE);
}

}  // namespace
