// The typed wrappers build the standard tree the importers expect.
#include <gtest/gtest.h>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

TEST(TypedWrappers, SkeletonOfAnImport) {
  QvDDNew();
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  ASSERT_TRUE(root.IsValid());
  ASSERT_EQ(root.AddDefaultChildren(), DD_OK);
  QVCDDApplication app;
  ASSERT_EQ(app.Create("engine.dbc", kDDRootHandle, 1), DD_OK);
  EXPECT_EQ(app.SetApplicationInfoCreatorName("DBC"), DD_OK);
  QVCDDFileInfo file = app.AddImportedFile(&st);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(file.SetFileType(5), DD_OK);
  QVCDDBuild build("Build", app.GetHandle(), &st, 1);
  ASSERT_EQ(st, DD_OK);
  QVCDDSymbolGroup symbols = build.GetSymbolGroup().AddSymbolGroup("Module", &st, 0);
  EXPECT_EQ(st, DD_OK);
  EXPECT_TRUE(symbols.AddSymbolObject("s", &st, 0).IsValid());
  QVCDDSubsystem sub = root.AddSubsystemObject("engine.dbc", &st, 0);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(app.AddBlockGroupRef("engine.dbc", sub.GetModelView().GetHandle()), DD_OK);
  QVCListOfCharBuffers* refs = nullptr;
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
  EXPECT_EQ(sub.GetChildByPath("RTOS/Rasters/ID: 1", 0).GetHandle(), raster.GetHandle());
  QVCDDBlockGroup node = sub.GetModelView().AddBlockGroup("ECU", &st, 1);
  QVCDDBlock block = node.AddBlockObject("Msg", &st, 0);
  QVCDDBlockVariable bv = block.AddBlockVariable("Msg", &st, 0);
  ASSERT_EQ(st, DD_OK);
  QVCDDVariable var = module.GetVariables().AddVariableObject("Msg", &st, 0);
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
  ASSERT_EQ(ifd.GetContentType(&content), DD_OK);
  EXPECT_STREQ(content, "XCP");
  DDAPIHeapFree(content);
  EXPECT_EQ(ifd.CreateBlob(), DD_OK);
  EXPECT_TRUE(ifd.AddUserData("XCP_ON_CAN", &st, 0).IsValid());

  auto counts = QvDDCountsByKind();
  EXPECT_EQ(counts["Application"], 1u);
  EXPECT_EQ(counts["Subsystem"], 1u);
  EXPECT_EQ(counts["Variable"], 1u);
  EXPECT_NE(QvDDDumpText().find("engine.dbc [Subsystem"), std::string::npos);
  EXPECT_NE(QvDDDumpJson().find("\"kind\": \"Raster\""), std::string::npos);
}

TEST(TypedWrappers, MemberCallsFailWithoutTheirContainer) {
  QvDDNew();
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  QVCDDObject(root.GetChildByPath("Subsystems", 1).GetHandle()).Delete();
  (void)root.AddSubsystemObject("s", &st, 0);
  EXPECT_EQ(st, DD_ERR_NO_CONTAINER);
  QVCDDVariable v;
  QVCDDApplication app = root.AddApplication("a", &st, 0);
  ASSERT_EQ(v.Create("v", app.GetHandle(), 0), DD_OK);
  (void)v.AddComponent("c", &st);
  EXPECT_EQ(st, DD_ERR_NO_CONTAINER);
  EXPECT_EQ(v.Create("v", app.GetHandle(), 0), DD_ERR_NAME_TAKEN);
  EXPECT_FALSE(v.IsValid());
}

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
  DDGlobalProperty raw{};
  EXPECT_EQ(DDSetGlobalProperty(0, &raw), DD_ERR_INVALID_ARGUMENT);

  char* lang = nullptr;
  std::uint32_t size = 4;
  EXPECT_EQ(QVCDDDataDictionary::GetEnvVar("LANG", &lang, &size), DD_ERR_NOT_FOUND);
  ASSERT_EQ(QvDDSetEnvVar("LANG", "GERMAN-LONG"), DD_OK);
  ASSERT_EQ(QVCDDDataDictionary::GetEnvVar("LANG", &lang, &size), DD_OK);
  EXPECT_STREQ(lang, "GERMAN-LONG");
  EXPECT_GE(size, 12u);
  DDAPIHeapFree(lang);
}

}  // namespace
