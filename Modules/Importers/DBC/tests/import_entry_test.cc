// The entry of the DBC import: parameters, the ApplicationName buffer, the
// skeleton of objects, unique names, judging the parse result and the
// library's exports and resources.
#include <cstring>
#include <functional>
#include <stdexcept>

#include "dbc_test_support.h"
#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "src/skeleton.h"

namespace dbctest {
namespace {

using namespace qvddapi;
using ::testing::ElementsAre;

// One node, one message with one signal: the smallest text that the tests expect to import with
// result 1.
constexpr const char* kSmallDbc =
    "VERSION \"\"\nNS_ :\nBS_:\nBU_: ECU1\n"
    "BO_ 100 Engine: 8 ECU1\n SG_ Speed : 0|16@1+ (1,0) [0|100] \"\" Vector__XXX\n";

class ImportEntryTest : public DbcImportTest {};

// --- Parameters ---------------------------------------------------------------

struct BadCall {
  // Label for SCOPED_TRACE, so a failing case can be told apart in the loop.
  const char* what;
  // Receives the path of a file that exists, so only the parameter being tested is wrong.
  std::function<int(const std::string& existing)> call;
  // The whole message stack expected after the call, compared in order.
  std::vector<Msg> messages;
};

TEST_F(ImportEntryTest, ParameterProblemsEndTheRunBeforeAnyObjectIsMade) {
  std::string existing = temp_.Write("test.dbc", kSmallDbc);
  std::string missing = temp_.path() + "/missing.dbc";
  // Takes the Parameters by value, so the records built inline in each case stay alive for the
  // whole RunImport call.
  auto run = [](Parameters p) { return RunImport(p.count(), p.data(), LinkedParser()); };
  const BadCall cases[] = {
      {"count 0",
       [](auto&) { return RunImport(0, nullptr, LinkedParser()); },
       {{0, 8334, "", ""}, {1, 8320, "", ""}}},
      {"null records",
       [](auto&) { return RunImport(1, nullptr, LinkedParser()); },
       {{0, 8334, "", ""}, {1, 8321, "", ""}}},
      {"no file",
       [&](auto&) { return run(Parameters().Record("parent", kQVPluginText8, "x", 1)); },
       {{0, 8334, "", ""}, {1, 8323, "", ""}}},
      {"file of another type",
       [&](auto& f) { return run(Parameters().Record("FILE", 3, f.c_str(), f.size())); },
       {{0, 8334, "", ""}, {1, 8322, "", ""}}},
      {"ApplicationName of another type",
       [&](auto& f) {
         char buffer[16];
         // The record's type 3 is not kQVPluginText8; unlike the file cases, the second expected
         // message here has type 0.
         return run(Parameters().File8(f).Record("ApplicationName", 3, buffer, sizeof buffer));
       },
       {{0, 8334, "", ""}, {0, 8322, "", ""}}},
      {"file missing",
       [&](auto&) { return run(Parameters().File8(missing)); },
       {{0, 8334, "", ""}, {1, 8324, missing, ""}}},
  };
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty stack, because Messages() is compared whole.
    QvDDClearMessages();
    // A text dump of the whole dictionary; finding it unchanged shows the run ended before
    // creating any object.
    std::string before = QvDDDumpText();
    EXPECT_EQ(c.call(existing), 0);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(QvDDDumpText(), before);
  }
}

TEST_F(ImportEntryTest, Utf16FileImportsLikeTheEightBitForm) {
  // Non-ASCII characters take more bytes in UTF-8 than in UTF-16.
  std::string path = temp_.Write("Prüfstand_ÄÖÜ.dbc", kSmallDbc);
  // The temporary folder's name is ASCII.
  std::u16string dir(temp_.path().begin(), temp_.path().end());
  std::u16string wide = dir + u"/Prüfstand_ÄÖÜ.dbc";
  Parameters p;
  // The record holds more text after a zero code unit; the import must stop at the first zero,
  // since the longer path names no file.
  p.File16(wide + u'\0' + u"ignored after the zero");
  EXPECT_EQ(RunImport(p.count(), p.data(), LinkedParser()), 1);
  // The subsystem is named after the file name alone, with the non-ASCII characters kept.
  EXPECT_TRUE(Sub("", "Prüfstand_ÄÖÜ.dbc").IsValid());
  // The file record stores the path in its UTF-8 form, the same string that the temporary folder
  // wrote.
  EXPECT_EQ(Text(FileRecordOf("Prüfstand_ÄÖÜ.dbc"), "FileName"), path);
}

TEST_F(ImportEntryTest, LaterFileRecordReplacesAnEarlierOne) {
  std::string good = temp_.Write("test.dbc", kSmallDbc);
  Parameters p;
  // The first record names a missing file and the second an existing one; result 1 shows that only
  // the last file record is used.
  p.File8(temp_.path() + "/missing.dbc").File8(good);
  EXPECT_EQ(RunImport(p.count(), p.data(), LinkedParser()), 1);
}

TEST_F(ImportEntryTest, ApplicationNameBufferGetsTheWholeNameOrTheEmptyText) {
  std::string good = temp_.Write("test.dbc", kSmallDbc);
  // Two messages with identifier 1 make a duplicate, which rolls this import back.
  std::string bad = temp_.Write("bad.dbc", "BO_ 1 A: 8 X\nBO_ 1 B: 8 X\n");
  struct Case {
    std::string file;
    std::uint16_t type;
    std::uint32_t size;
    int result;
    // "test.dbc" is 8 characters, so it needs 9 bytes with its terminating zero.
    std::string name;  // "#" for an untouched buffer
  };
  const Case cases[] = {
      {good, kQVPluginText8, 16, 1, "test.dbc"},
      {good, kQVPluginText8, 9, 1, "test.dbc"},  // exactly the name and its zero
      {good, kQVPluginText8, 8, 1, ""},          // one byte short: no cut name
      {bad, kQVPluginText8, 16, 0, ""},          // rolled back
      {good, kQVPluginText16, 16, 1, "#"},       // a UTF-16 buffer is not used
  };
  for (const Case& c : cases) {
    // Only the size is traced, so the two cases of size 16 are told apart by their other fields.
    SCOPED_TRACE(c.size);
    // Each case imports test.dbc into a new dictionary, since a second import of the same name
    // would be named "test.dbc(#1)".
    ASSERT_EQ(QvDDNew(), DD_OK);
    char buffer[32];
    // The '#' fill shows which bytes the import wrote; the final zero lets std::string(buffer)
    // stop at 31 characters.
    std::memset(buffer, '#', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    Parameters p;
    // The record name is spelt in lower case here and in mixed case elsewhere; both are accepted.
    p.File8(c.file).Record("applicationname", c.type, buffer, c.size);
    EXPECT_EQ(RunImport(p.count(), p.data(), LinkedParser()), c.result);
    bool unused = c.name == "#";
    if (!unused) {
      EXPECT_EQ(std::string(buffer), c.name);
    }
    // Nothing is written beyond the buffer's length (or at all, when unused).
    for (std::size_t i = unused ? 0 : c.size; i + 1 < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], '#') << i;
  }
}

// --- Skeleton -------------------------------------------------------------------

TEST_F(ImportEntryTest, SkeletonHoldsApplicationSubsystemModuleTypedefsAndClasses) {
  ASSERT_EQ(ImportText(kSmallDbc), 1);
  // A successful import leaves exactly these five numbers on the stack, in this order.
  EXPECT_THAT(MessageNumbers(), ElementsAre(8334, 8331, 8335, 8336, 8337));

  // The application is a direct child of the root and has the file's name.
  QVCDDApplication app(QVCDDObject(kDDRootHandle).GetChildByPath("test.dbc", 1).GetHandle());
  ASSERT_TRUE(app.IsValid());
  QVCDDObject info = app.GetChildByPath("ApplicationInfo", 1);
  EXPECT_EQ(Text(info, "CreatorName"), "DBC");
  EXPECT_EQ(Text(info, "CreatorReleaseDate"), "23.08.2006");
  EXPECT_EQ(Text(info, "CreatorVersion"), "1, 4, 0, 32");
  EXPECT_EQ(Text(info, "Description"), "Parvex 1.4.0");
  EXPECT_TRUE(app.GetChildByPath("Build", 1).IsValid());
  QVCDDObject file = FileRecordOf("test.dbc");
  EXPECT_EQ(Text(file, "FileName"), temp_.path() + "/test.dbc");
  EXPECT_EQ(I32(file, "FileType"), 5);
  EXPECT_EQ(Text(file, "Description"), "DBC file");
  EXPECT_EQ(Text(file, "CreatedBy"), "DBC");
  EXPECT_THAT(Text(file, "FileDate"),
              ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
  // The application's block-group reference, keyed by its own name, points to the subsystem's
  // ModelView.
  EXPECT_EQ(Ref(app.GetBlockGroupRefs(), "test.dbc"), Sub("ModelView").GetHandle());

  QVCDDObject subsystem_info = Sub("SubsystemInfo");
  EXPECT_EQ(Text(subsystem_info, "CreatorName"), "DBC");
  EXPECT_EQ(Text(subsystem_info, "CreatorVersion"), "1, 4, 0, 32");
  EXPECT_EQ(I32(subsystem_info, "SubsystemOptions"), 4);

  QVCDDObject typedefs = Sub("Module/Typedefs");
  std::vector<std::string> names;
  // The typedefs are walked in child order, and each one's BaseType must repeat its own name.
  for (std::uint32_t i = 0; i < typedefs.GetNumOfChildren(); ++i) {
    QVCDDObject t = typedefs.GetChildbyIdx(i);
    names.push_back(NameOf(t.GetHandle()));
    EXPECT_EQ(Text(t, "BaseType"), names.back());
    EXPECT_EQ(Text(t, "Description"), "Quorvel base type (generated by DBC Parser)");
  }
  EXPECT_THAT(names, ElementsAre("Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Float32",
                                 "Float64", "Struct"));
  // The two variable classes differ in Const and Info: Calibration has 1 and 2, Measurement 0 and
  // 1.
  EXPECT_EQ(I32(Sub("VariableClasses/Calibration"), "Const"), 1);
  EXPECT_EQ(I32(Sub("VariableClasses/Calibration"), "Info"), 2);
  EXPECT_EQ(I32(Sub("VariableClasses/Measurement"), "Const"), 0);
  EXPECT_EQ(I32(Sub("VariableClasses/Measurement"), "Info"), 1);
}

TEST_F(ImportEntryTest, StandardTypedefsStopAtOneThatExists) {
  DDStatus status = DD_OK;
  QVCDDSubsystem subsystem = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("S", &status, 0);
  QVCDDModule module = subsystem.AddModule("Module", &status, 1);
  (void)module.AddTypedefObject("Int8", &status, 0);
  EXPECT_EQ(CreateStandardTypedefs(module), DD_OK);
  // DD_OK with still one child shows that creation stops at the existing Int8 and adds none of the
  // others.
  EXPECT_EQ(module.GetTypedefs().GetNumOfChildren(), 1u);
}

TEST_F(ImportEntryTest, TakenNamesGetNumberSuffixesBeyondNinetyNine) {
  DDStatus status = DD_OK;
  QVCDDDataDict root(kDDRootHandle);
  QVCDDApplication app;
  // Applications take "engine.dbc" and (#1) to (#99); subsystems take every name up to (#100)
  // except (#99).
  for (int i = 0; i <= 100; ++i) {
    std::string name = i == 0 ? "engine.dbc" : "engine.dbc(#" + std::to_string(i) + ")";
    if (i < 100) {
      ASSERT_EQ(app.Create(name.c_str(), kDDRootHandle, 0), DD_OK);
    }
    // Leaving out (#99) for subsystems only shows that the application name and the subsystem name
    // are chosen separately.
    if (i != 99) (void)root.AddSubsystemObject(name.c_str(), &status, 0);
  }
  ASSERT_EQ(ImportText(kSmallDbc, "engine.dbc"), 1);
  // The first free application name is (#100), so suffixes go past two digits.
  EXPECT_TRUE(root.GetChildByPath("engine.dbc(#100)", 1).IsValid());
  // The subsystem takes (#99), the gap left open for it.
  EXPECT_TRUE(Sub("", "engine.dbc(#99)").IsValid());
  EXPECT_TRUE(Sub("Module/Variables/ECU1/100", "engine.dbc(#99)").IsValid());

  // A second import of the same name in a fresh dictionary: (#1) for both.
  ASSERT_EQ(QvDDNew(), DD_OK);
  ASSERT_EQ(ImportText(kSmallDbc, "engine.dbc"), 1);
  // The same file imported twice in a new dictionary: the second import gets (#1) for both the
  // application and the subsystem.
  ASSERT_EQ(ImportText(kSmallDbc, "engine.dbc"), 1);
  QVCDDApplication second(root.GetChildByPath("engine.dbc(#1)", 1).GetHandle());
  EXPECT_TRUE(second.IsValid());
  // The block-group reference is keyed by the suffixed application name, not by the file name.
  EXPECT_EQ(Ref(second.GetBlockGroupRefs(), "engine.dbc(#1)"),
            Sub("ModelView", "engine.dbc(#1)").GetHandle());
}

// --- Parse result -----------------------------------------------------------------

std::int32_t g_stub_result = 0;
bool g_stub_throws = false;
std::string g_stub_language;
DBCCallbacks g_stub_table{};
// Keeps the callback table the import hands over, so the test can check which entries are set.
void StubSetCallbacks(DBCCallbacks table) { g_stub_table = table; }
std::int32_t StubParse(const char*, const char* language) {
  // A null language pointer is recorded as "(null)", so that case can be compared as text.
  g_stub_language = language ? language : "(null)";
  if (g_stub_throws) throw std::runtime_error("parser failure");
  return g_stub_result;
}

TEST_F(ImportEntryTest, ParserGetsTheCallbackTableAndTheDictionaryLanguage) {
  std::string path = temp_.Write("test.dbc", kSmallDbc);
  g_stub_result = 0;
  Parameters p;
  p.File8(path);
  // The braced pair replaces the linked parser with the stub's set-callbacks and parse functions.
  ASSERT_EQ(RunImport(p.count(), p.data(), {&StubSetCallbacks, &StubParse}), 1);
  // With no LANG in the dictionary's environment the parser gets a null language.
  EXPECT_EQ(g_stub_language, "(null)");
  // Six callbacks must be set and the last three left null.
  EXPECT_NE(g_stub_table.error, nullptr);
  EXPECT_NE(g_stub_table.message, nullptr);
  EXPECT_NE(g_stub_table.signal, nullptr);
  EXPECT_NE(g_stub_table.comment, nullptr);
  EXPECT_NE(g_stub_table.attributeValue, nullptr);
  EXPECT_NE(g_stub_table.attributeDefault, nullptr);
  EXPECT_EQ(g_stub_table.version, nullptr);
  EXPECT_EQ(g_stub_table.attributeDefinition, nullptr);
  EXPECT_EQ(g_stub_table.valueDescription, nullptr);

  // Setting LANG in the dictionary's environment is what passes "GER" to the parser.
  ASSERT_EQ(QvDDSetEnvVar("LANG", "GER"), DD_OK);
  ASSERT_EQ(RunImport(p.count(), p.data(), {&StubSetCallbacks, &StubParse}), 1);
  EXPECT_EQ(g_stub_language, "GER");
}

TEST_F(ImportEntryTest, ParseResultDecidesReturnMessageAndRollBack) {
  struct Case {
    std::int32_t result;
    bool throws;
    int returned;
    std::vector<int> closing;  // messages after 8335
  };
  const Case cases[] = {
      {0, false, 1, {8336, 8337}},
      {2, false, 2, {8336, 8327}},
      {1, false, 0, {8336, 8330, 8326}},
      {3, false, 0, {8336, 8330, 8312}},
      {4, false, 0, {8336, 8330, 8313}},
      {5, false, 0, {8336, 8330, 8314}},
      {6, false, 0, {8336, 8330, 8315}},
      {7, false, 0, {8336, 8330, 8316}},
      {-1, false, 0, {8336, 8330, 8316}},
      {0, true, 0, {8330, 8315}},  // an exception counts as result 6
  };
  std::string path = temp_.Write("test.dbc", kSmallDbc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    SCOPED_TRACE(c.throws);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    std::string before = QvDDDumpText();
    g_stub_result = c.result;
    g_stub_throws = c.throws;
    Parameters p;
    p.File8(path);
    EXPECT_EQ(RunImport(p.count(), p.data(), {&StubSetCallbacks, &StubParse}), c.returned);
    // The first three numbers are the same in every case, so only the numbers from the fourth on
    // are compared.
    std::vector<int> numbers = MessageNumbers();
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(std::vector<int>(numbers.begin() + 3, numbers.end()), c.closing);
    // A return of 0 must leave the dictionary as dumped before; any other return keeps the
    // subsystem.
    if (c.returned == 0) {
      EXPECT_EQ(QvDDDumpText(), before);
    } else {
      EXPECT_TRUE(Sub("").IsValid());
    }
  }
  // Reset so that a later stub run does not throw.
  g_stub_throws = false;
}

TEST_F(ImportEntryTest, SkeletonFailureRollsBackWith8338InsteadOfTheResultMessage) {
  std::string path = temp_.Write("test.dbc", kSmallDbc);
  std::string before = QvDDDumpText();
  // Result 1 alone would end with 8326; the skeleton failure must replace it.
  g_stub_result = 1;
  // Fails the first SetSubsystemInfoCreatorVersion call; TearDown clears the fault.
  QvDDFaultInject("SetSubsystemInfoCreatorVersion", 1, DD_ERR_OUT_OF_MEMORY);
  Parameters p;
  p.File8(path);
  EXPECT_EQ(RunImport(p.count(), p.data(), {&StubSetCallbacks, &StubParse}), 0);
  std::vector<int> numbers = MessageNumbers();
  EXPECT_THAT(std::vector<int>(numbers.end() - 2, numbers.end()), ElementsAre(8330, 8338));
  // No 8326 message, because the skeleton failure ends the run before the parse result is judged.
  EXPECT_TRUE(MessagesNumbered(8326).empty());
  EXPECT_THAT(MessagesNumbered(8329), ElementsAre(Msg{3, 8329, "SubsystemInfoCreator", ""}));
  EXPECT_EQ(QvDDDumpText(), before);
}

TEST_F(ImportEntryTest, FailedImportDoesNotSpoilTheNextOne) {
  // A rolled-back import leaves nothing behind that would make the next import fail.
  EXPECT_EQ(ImportText("BO_ 1 A: 8 X\nBO_ 1 B: 8 X\n", "bad.dbc"), 0);
  EXPECT_EQ(ImportText(kSmallDbc), 1);
}

// --- Parser diagnostics -------------------------------------------------------------

TEST_F(ImportEntryTest, ParserDiagnosticsBecomeNumberedMessagesWithTheirLine) {
  // Line 2 has an error (a fraction where a length is needed), line 4 a
  // warning (an unknown statement), and the cp1252 byte a note about the
  // encoding assumed.
  std::string text =
      "BU_: ECU1\nBO_ 5 Bad: 8.5 ECU1\nBO_ 6 Good: 8 ECU1\nUNKNOWN_ x;\nCM_ \"caf\xe9\";\n";
  EXPECT_EQ(ImportText(text), 0);
  std::vector<Msg> errors = MessagesNumbered(8310);
  ASSERT_FALSE(errors.empty());
  // The line number is carried as the message's second text.
  EXPECT_THAT(errors, ::testing::Contains(::testing::Field(&Msg::text2, "2")));
  // A type-2 message whose second text ends in " (?)" must also be among these.
  EXPECT_THAT(errors, ::testing::Contains(::testing::AllOf(
                          ::testing::Field(&Msg::type, 2),
                          ::testing::Field(&Msg::text2, ::testing::EndsWith(" (?)")))));
  for (const Msg& m : errors)
    if (m.type == 1) {
      EXPECT_EQ(m.text2, "2");
    }
  EXPECT_THAT(MessagesNumbered(8311),
              ::testing::Contains(::testing::AllOf(::testing::Field(&Msg::type, 3),
                                                   ::testing::Field(&Msg::text2, "4"))));
  // The parser's error alone sets the failure flag, which ends the run with 8338.
  EXPECT_FALSE(MessagesNumbered(8338).empty());  // the error set the failure flag
}

// --- The library ----------------------------------------------------------------------

TEST(DbcImportLibraryTest, ExportsImportAndTheStringsTheHostReads) {
  // Loads the built library from QV_BIN_DIR instead of using the linked parser.
  HMODULE library = LoadLibraryA(QV_BIN_DIR "/dbcimport.dll");
  ASSERT_NE(library, nullptr);
  char text[32];
  // String resource 57000 in US English must read "dbc".
  ASSERT_GT(QvLoadStringLang(library, 57000, LANG_ENGLISH_US, text, sizeof text), 0);
  EXPECT_STREQ(text, "dbc");
  ASSERT_GT(QvLoadStringLang(library, 57010, LANG_ENGLISH_US, text, sizeof text), 0);
  EXPECT_STREQ(text, "1.4");
  // After this read `text` holds "Import", which is used below as the export's name.
  ASSERT_GT(QvLoadStringLang(library, 57100, LANG_ENGLISH_US, text, sizeof text), 0);
  EXPECT_STREQ(text, "Import");

  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(QV_BIN_DIR "/dbcimport.dll", &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(QV_BIN_DIR "/dbcimport.dll", 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  // The version block's FileVersion must be the same string the skeleton writes as CreatorVersion.
  ASSERT_TRUE(
      VerQueryValueA(block.data(), "\\StringFileInfo\\000004e4\\FileVersion", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "1, 4, 0, 32");

  using ImportFunction = int (*)(int, const QVPluginParameter*);
  // The import function is looked up by the name read from the string resource.
  auto import = reinterpret_cast<ImportFunction>(GetProcAddress(library, text));
  ASSERT_NE(import, nullptr);
  TempDir temp;
  ASSERT_EQ(QvDDNew(), DD_OK);
  Parameters p;
  p.File8(temp.Write("lib.dbc", kSmallDbc));
  // The export needs no parser argument and makes the subsystem "lib.dbc".
  EXPECT_EQ(import(p.count(), p.data()), 1);
  EXPECT_TRUE(QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems/lib.dbc", 0).IsValid());
  // A zero count is rejected through the export as well, with return 0.
  EXPECT_EQ(import(0, nullptr), 0);
  // The dictionary is closed before the library is freed.
  QvDDClose();
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
}  // namespace dbctest
