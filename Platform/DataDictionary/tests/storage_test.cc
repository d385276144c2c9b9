// Dictionary files: round trip, incremental saves and the bad cases, each of
// which must leave the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddhostfast.h"

using namespace qvddapi;
namespace fs = std::filesystem;

namespace {

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qvdd-storage-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "dict.qvdd").string();
    QvDDFaultClear();
    QvDDNew();
  }
  void TearDown() override {
    QvDDClose();
    QvDDStorageLimitPages(0);
    QvDDSetSaveHook(nullptr);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // A subsystem with `n` variables of a few properties each.
  static void Fill(const char* name, int n) {
    DDStatus st;
    QVCDDDataDict root(kDDRootHandle);
    QVCDDVariableGroup g =
        root.AddSubsystemObject(name, &st, 0).AddModule("Module", &st, 0).GetVariables();
    for (int i = 0; i < n; ++i) {
      std::string name = "v";
      name += std::to_string(i);
      QVCDDVariable v = g.AddVariableObject(name.c_str(), &st, 0);
      (void)v.SetDescription("a variable with a description long enough to fill pages");
      (void)v.SetMin(i);
      (void)v.SetNumberOfBits(32);
    }
  }
  std::string Dump() { return QvDDDumpJson(); }

  fs::path dir_;
  std::string path_;
};

TEST_F(Storage, RoundTripOfTreePropertiesMessagesAndSettings) {
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  QVCDDApplication app = root.AddApplication("app", &st, 0);
  const std::uint8_t bytes[] = {0, 200, 3};
  const double arr[] = {1, 2, 3, 4};
  QVCListOfCharBuffers list("x");
  list.AddToTail("y");
  ASSERT_EQ(app.WriteString2DDK("s", "täxt"), DD_OK);
  ASSERT_EQ(app.WriteInt8Scalar2DDK("i8", -1), DD_OK);
  ASSERT_EQ(app.WriteInt32Scalar2DDK("i32", -2), DD_OK);
  ASSERT_EQ(app.WriteUInt32Scalar2DDK("u32", 4000000000u), DD_OK);
  ASSERT_EQ(app.WriteDoubleScalar2DDK("d", 1e-300), DD_OK);
  ASSERT_EQ(app.WriteDDHandle2DDK("h", app.GetHandle()), DD_OK);
  ASSERT_EQ(app.WriteUInt8Vector2DDK("b", bytes, 3, 2), DD_OK);
  ASSERT_EQ(app.WriteStringList2DDK("l", &list), DD_OK);
  ASSERT_EQ(app.WriteDoubleArray2DDK("a", arr, 2, 2), DD_OK);
  QVCDDObject first = app.GetFirstChild();
  ASSERT_EQ(first.SetChildIdx(1), DD_OK);  // order is kept
  QVCDDMsgStack().Append(DDMsgWarning, 8330, "p", nullptr);
  QvDDSetEnvVar("LANG", "GER");
  DDGlobalProperty g;
  DDInitGlobalPropertyStruct(&g);
  g.property_id = 5070;
  g.value = 1;
  DDSetGlobalProperty(0, &g);
  const std::string before = Dump();
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_FALSE(QvDDIsModified());
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), before);
  QvDDMessage m;
  ASSERT_TRUE(QvDDGetMessage(0, &m));
  EXPECT_EQ(m.number, 8330);
  EXPECT_FALSE(m.has_text2);
  EXPECT_EQ(QvDDCurrentLanguage(), QvDDLanguage::German);
  std::int32_t v;
  ASSERT_EQ(QvDDGetGlobalProperty(5070, &v), DD_OK);
  // New handles continue after the saved ones.
  QVCDDApplication app2 = root.AddApplication("app2", &st, 0);
  EXPECT_GT(app2.GetHandle(), app.GetHandle());
}

// Closing for the exit releases the file at once (another open and save
// work) and leaves a new empty dictionary current; twice in a row is safe.
TEST_F(Storage, CloseForExitReleasesTheFileAndStartsAnEmptyDictionary) {
  Fill("big", 200);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  const std::string saved = Dump();
  QvDDCloseForExit();
  EXPECT_EQ(QvDDObjectCount(), 2u);  // the root and "Subsystems"
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), saved);
  Fill("more", 10);
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  const std::string resaved = Dump();
  QvDDCloseForExit();
  QvDDCloseForExit();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), resaved);
}

TEST_F(Storage, SavesOnlyWhatChanged) {
  Fill("big", 2000);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK);
  QVCDDObject group(
      QVCDDDataDict(kDDRootHandle).GetChildByPath("Subsystems/big/Module/Variables", 0));
  QVCDDVariable v5(group.GetChildByPath("v5", 1).GetHandle());
  ASSERT_EQ(v5.SetMax(9), DD_OK);
  ASSERT_EQ(QVCDDObject(group.GetChildByPath("v6", 1)).Delete(), DD_OK);
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  QvDDSaveStats s = QvDDLastSaveStats();
  EXPECT_EQ(s.objects_written, 1u);  // the group's row: its list of children
  EXPECT_EQ(s.properties_written, 4u);
  EXPECT_EQ(s.objects_deleted, 1u);
  const std::string after = Dump();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK);
  EXPECT_EQ(Dump(), after);
}

TEST_F(Storage, RejectsFilesThatAreNotDictionaries) {
  { std::ofstream(path_) << "plain text, not a dictionary\n"; }
  EXPECT_EQ(QvDDOpen(path_.c_str()), DD_ERR_NOT_A_DICTIONARY);
  EXPECT_NE(std::string(QvDDLastError()).find("not a data dictionary"), std::string::npos);
  EXPECT_EQ(QvDDSave(path_.c_str()), DD_ERR_NOT_A_DICTIONARY);
  std::ifstream in(path_);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "plain text, not a dictionary\n");
  EXPECT_EQ(QvDDOpen((dir_ / "missing.qvdd").c_str()), DD_ERR_CANNOT_OPEN);
}

TEST_F(Storage, RejectsANewerSchema) {
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  QvDDClose();
  sqlite3* db;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 99 WHERE key = 'schema_version'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(QvDDOpen(path_.c_str()), DD_ERR_NEWER_SCHEMA);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs SQL on a dictionary file outside the dictionary; true on success.
bool RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The first column of the first row of a query, as text ("" when none).
std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db;
  sqlite3_stmt* q = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_close(db);
  return out;
}

// Files written by earlier versions (properties in a table of their own;
// version 1 also with an index by parent) open with every value, take an
// incremental change and are rewritten in the current form by that save.
TEST_F(Storage, OpensAndUpgradesFilesOfEarlierVersions) {
  const fs::path data = fs::path(QV_SOURCE_DIR) / "Platform/DataDictionary/tests/data";
  const std::string old_file = ReadFile(data / "version2.sql");
  const std::string expected = ReadFile(data / "version2-dump.json");
  ASSERT_FALSE(old_file.empty());
  const struct {
    const char* version;
    const char* extra_sql;
  } kCases[] = {
      {"2", ""},
      {"1",
       "UPDATE meta SET value = 1 WHERE key = 'schema_version';"
       "CREATE INDEX objects_by_parent ON objects(parent, position);"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("version ") + c.version);
    QvDDClose();
    fs::remove(path_);
    ASSERT_TRUE(RunSql(path_, old_file + c.extra_sql));
    ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
    EXPECT_EQ(Dump(), expected);
    QVCDDObject group(
        QVCDDDataDict(kDDRootHandle).GetChildByPath("Subsystems/sub/Module/Variables", 0));
    DDStatus st;
    (void)QVCDDVariableGroup(group.GetHandle()).AddVariableObject("added", &st, 0);
    ASSERT_EQ(st, DD_OK);
    ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
    const std::string after = Dump();
    QvDDClose();
    EXPECT_EQ(QueryText(path_, "SELECT value FROM meta WHERE key = 'schema_version'"), "6");
    EXPECT_EQ(QueryText(path_,
                        "SELECT count(*) FROM sqlite_master WHERE name IN "
                        "('properties', 'objects_by_parent')"),
              "0");
    ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
    EXPECT_EQ(Dump(), after);
  }
}

// The rewrite of an older file is one transaction: when it fails (a full
// disk), the file keeps its version and content, and opens as before.
TEST_F(Storage, FailedUpgradeLeavesTheOlderFile) {
  const fs::path data = fs::path(QV_SOURCE_DIR) / "Platform/DataDictionary/tests/data";
  ASSERT_TRUE(RunSql(path_, ReadFile(data / "version2.sql")));
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  Fill("bulk", 3000);
  QvDDStorageLimitPages(2);
  EXPECT_EQ(QvDDSave(), DD_ERR_DISK_FULL);
  QvDDStorageLimitPages(0);
  QvDDClose();
  EXPECT_EQ(QueryText(path_, "SELECT value FROM meta WHERE key = 'schema_version'"), "2");
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), ReadFile(data / "version2-dump.json"));
}

// A save-as onto a dictionary file (here one of an earlier version) replaces
// its content: none of the old objects or property names stay.
TEST_F(Storage, SaveAsReplacesAnOlderDictionaryFile) {
  const fs::path data = fs::path(QV_SOURCE_DIR) / "Platform/DataDictionary/tests/data";
  ASSERT_TRUE(RunSql(path_, ReadFile(data / "version2.sql")));
  Fill("new", 3);
  const std::string before = Dump();
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK) << QvDDLastError();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), before);
  QvDDClose();
  EXPECT_EQ(QueryText(path_, "SELECT group_concat(name) FROM property_names"),
            "Description,Min,NumberOfBits");
}

// A save big enough to make its properties texts on a second thread writes
// every object and value in order.
TEST_F(Storage, BigSaveRoundTrip) {
  Fill("big", 6000);
  const std::string before = Dump();
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(QvDDLastSaveStats().properties_written, 18000u);
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), before);
}

// Values that a text form of the properties could bend: every one reads back
// with the same bits or bytes.
TEST_F(Storage, PropertyValuesReadBackExactly) {
  DDStatus st;
  QVCDDApplication app = QVCDDDataDict(kDDRootHandle).AddApplication("app", &st, 0);
  const double kDoubles[] = {0.1,
                             -0.0,
                             1e308 * 10,
                             -1e308 * 10,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -123456789.123456789,
                             1.0 / 3};
  for (std::uint32_t i = 0; i < std::size(kDoubles); ++i)
    ASSERT_EQ(app.WriteDoubleScalar2DDK("d", kDoubles[i], i), DD_OK);
  const std::string kTexts[] = {"",
                                "quote \" backslash \\ slash /",
                                std::string("controls \x01\x1f\n\r\t\b\f end"),
                                "cp1252 \xe4\xf6 and broken UTF-8 \xc3",
                                "UTF-8 \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80",
                                "[1,\"x\"]"};
  for (std::uint32_t i = 0; i < std::size(kTexts); ++i)
    ASSERT_EQ(app.WriteString2DDK("t", kTexts[i].c_str(), i), DD_OK);
  const std::uint8_t bytes[] = {0, 0xFF, 0x22, 0x5C, 0x0A};
  ASSERT_EQ(app.WriteUInt8Vector2DDK("b", bytes, 5), DD_OK);
  ASSERT_EQ(app.WriteUInt8Vector2DDK("b", bytes, 0, 1), DD_OK);
  QVCListOfCharBuffers list("");
  list.AddToTail("\"quoted\", \\");
  list.AddToTail("");
  ASSERT_EQ(app.WriteStringList2DDK("l", &list), DD_OK);
  const double cells[] = {-0.0, 1e-300, std::numeric_limits<double>::infinity(), 2.5, 7, 8};
  ASSERT_EQ(app.WriteDoubleArray2DDK("a", cells, 2, 3), DD_OK);
  ASSERT_EQ(app.WriteDoubleArray2DDK("a", nullptr, 0, 4, 1), DD_OK);
  ASSERT_EQ(app.WriteInt8Scalar2DDK("i8", -128), DD_OK);
  ASSERT_EQ(app.WriteInt32Scalar2DDK("i32", INT32_MIN), DD_OK);
  ASSERT_EQ(app.WriteUInt32Scalar2DDK("u32", UINT32_MAX), DD_OK);
  const std::string before = Dump();
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK) << QvDDLastError();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), before);
  QVCDDObject back(QVCDDDataDict(kDDRootHandle).GetChildByPath("app", 1));
  for (std::uint32_t i = 0; i < std::size(kDoubles); ++i) {
    double v = 0;
    ASSERT_EQ(back.ReadDoubleScalarFromDDK("d", &v, i), DD_OK);
    EXPECT_EQ(std::memcmp(&v, &kDoubles[i], sizeof v), 0) << "double " << i << ": " << v;
  }
  for (std::uint32_t i = 0; i < std::size(kTexts); ++i) {
    char* text = nullptr;
    ASSERT_EQ(back.ReadStringFromDDK("t", &text, i), DD_OK);
    EXPECT_EQ(std::string(text), kTexts[i]) << "text " << i;
    DDAPIHeapFree(text);
  }
}

// SQL readers see the properties through property_view with their names.
TEST_F(Storage, PropertyViewListsTheValues) {
  Fill("sub", 3);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  QvDDClose();
  EXPECT_EQ(QueryText(path_,
                      "SELECT value FROM property_view WHERE object_name = 'v2' AND "
                      "name = 'Min' AND type = 'double'"),
            "2.0");
  EXPECT_EQ(QueryText(path_, "SELECT count(*) FROM property_view WHERE name = 'Description'"), "3");
}

// A damaged properties text makes the file unreadable as a dictionary; it is
// reported, not half loaded: a reader refuses the file at the open; a writer
// reads objects as it needs them, so it meets the damage when it reaches the
// object and then refuses every save (nothing is written as if it were whole).
TEST_F(Storage, DamagedPropertiesTextIsRefused) {
  Fill("sub", 3);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  QvDDClose();
  const char* const kDamage[] = {"'[[1,0,1,\"open'",    "'[[1,0,4,-1]]'",      "'[[1,0,99,0]]'",
                                 "'[[1,0,9,[2,2,1]]]'", "'[[1,0,7,\"abc\"]]'", "'[] x'"};
  for (const char* damage : kDamage) {
    SCOPED_TRACE(damage);
    ASSERT_TRUE(RunSql(
        path_, std::string("UPDATE objects SET properties = ") + damage + " WHERE name = 'v1'"));
    QvDDOpenOptions read;
    read.write = false;
    EXPECT_EQ(QvDDOpen(path_.c_str(), read), DD_ERR_NOT_A_DICTIONARY);
    EXPECT_NE(std::string(QvDDLastError()).find("is damaged: the properties of object"),
              std::string::npos)
        << QvDDLastError();
    ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK);
    (void)Dump();
    EXPECT_EQ(QvDDSave(), DD_ERR_NOT_A_DICTIONARY);
    EXPECT_NE(std::string(QvDDLastError()).find("is damaged: the properties of object"),
              std::string::npos)
        << QvDDLastError();
    EXPECT_EQ(QvDDSave((dir_ / "copy.qvdd").c_str()), DD_ERR_NOT_A_DICTIONARY);
    QvDDClose();
  }
}

// A writer reads objects as it uses them. What it has not read yet it reads
// after its save too, as long as the file is still as it saved it; once
// another program saved the file, that part can no longer be read and every
// save fails (none writes as if the dictionary were whole).
TEST_F(Storage, ObjectsAreReadOnDemandAtTheGenerationSaved) {
  Fill("a", 20);
  Fill("b", 20);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  const std::string whole = Dump();
  const auto counts = QvDDCountsByKind();
  const DDHandle a_v7 = QVCDDDataDict(kDDRootHandle)
                            .GetChildByPath("Subsystems/a/Module/Variables/v7", 0)
                            .GetHandle();
  QvDDClose();

  // A handle from before: read with its ancestors; the counts are whole at once.
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(QvDDCountsByKind(), counts);
  EXPECT_EQ(QVCDDObject(a_v7).GetNumOfChildren(), 0u);
  EXPECT_EQ(QVCDDObject(a_v7).GetParent().GetChildbyIdx(7).GetHandle(), a_v7);
  EXPECT_FALSE(QVCDDObject(DDHandle{50000000}).IsValid());
  ASSERT_EQ(QVCDDObject(a_v7).Delete(), DD_OK);
  EXPECT_FALSE(QVCDDObject(a_v7).IsValid());
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  // "b" is read after the save, at the generation saved.
  const std::string after = Dump();
  EXPECT_NE(after.find("\"v19\""), std::string::npos);
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), after);
  QvDDClose();

  for (const bool save_as : {false, true}) {
    SCOPED_TRACE(save_as ? "save to another file" : "save");
    ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
    DDStatus st;
    (void)QVCDDDataDict(kDDRootHandle).AddApplication(save_as ? "x" : "y", &st, 0);
    ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
    ASSERT_TRUE(RunSql(path_, "UPDATE meta SET value = value + 1 WHERE key = 'generation'"));
    (void)Dump();
    const std::string other = (dir_ / "other.qvdd").string();
    EXPECT_EQ(save_as ? QvDDSave(other.c_str()) : QvDDSave(), DD_ERR_CHANGED_ELSEWHERE);
    EXPECT_FALSE(fs::exists(other));
    QvDDClose();
  }
  EXPECT_NE(whole, after);

  // Counts by kind that do not read: the file is read whole and counted.
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  const auto saved_counts = QvDDCountsByKind();
  QvDDClose();
  ASSERT_TRUE(RunSql(path_, "UPDATE meta SET value = '3 x' WHERE key = 'kind_counts'"));
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(QvDDCountsByKind(), saved_counts);
}

// Opens the read-only file, changes the dictionary and tries to save;
// returns 0 when the file opened, the save failed with 5022 and the changes
// stayed unsaved.
int TryToSaveReadOnly(const std::string& path) {
  if (QvDDOpen(path.c_str()) != DD_OK) return 1;
  DDStatus st;
  (void)QVCDDDataDict(kDDRootHandle).AddApplication("new", &st, 0);
  if (QvDDSave() != DD_ERR_READ_ONLY) return 2;
  return QvDDIsModified() ? 0 : 3;
}

TEST_F(Storage, ReadOnlyFileOpensButDoesNotSave) {
  Fill("a", 3);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  QvDDClose();
  const std::string saved_size = std::to_string(fs::file_size(path_));
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (geteuid() != 0) {
    EXPECT_EQ(TryToSaveReadOnly(path_), 0);
  } else {
    // Root writes any file: drop to an unprivileged user in a child.
    fs::permissions(dir_, fs::perms::all);
    pid_t child = fork();
    if (child == 0) _exit(setuid(65534) == 0 ? TryToSaveReadOnly(path_) : 9);
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(std::to_string(fs::file_size(path_)), saved_size);
}

TEST_F(Storage, FullDiskLeavesThePreviousContent) {
  Fill("a", 10);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  const std::string saved = Dump();
  Fill("b", 5000);
  QvDDStorageLimitPages(2);
  EXPECT_EQ(QvDDSave(), DD_ERR_DISK_FULL);
  EXPECT_NE(std::string(QvDDLastError()).find("disk is full"), std::string::npos);
  EXPECT_TRUE(QvDDIsModified());
  QvDDStorageLimitPages(0);
  const std::string unsaved = Dump();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK);
  EXPECT_EQ(Dump(), saved);
  // With room again, the same changes save whole.
  Fill("b", 5000);
  ASSERT_EQ(Dump(), unsaved);
  QvDDStorageLimitPages(2);
  ASSERT_EQ(QvDDSave(), DD_ERR_DISK_FULL);
  QvDDStorageLimitPages(0);
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK);
  EXPECT_EQ(Dump(), unsaved);
}

int g_signal_fd = -1;
void SignalAndWait(std::uint64_t written) {
  if (written == 3000) {
    char c = 1;
    (void)!write(g_signal_fd, &c, 1);
    pause();
  }
}

TEST_F(Storage, ProcessKilledDuringSaveLeavesThePreviousContent) {
  Fill("a", 10);
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  const std::string saved = Dump();
  QvDDClose();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    g_signal_fd = fds[1];
    if (QvDDOpen(path_.c_str()) != DD_OK) _exit(2);
    Fill("big", 20000);
    QvDDSetSaveHook(SignalAndWait);
    (void)QvDDSave();
    _exit(3);  // not reached: killed mid-save
  }
  close(fds[1]);
  char c;
  ASSERT_EQ(read(fds[0], &c, 1), 1);  // the child is inside its save
  kill(child, SIGKILL);
  int status;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  close(fds[0]);
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), saved);
}

}  // namespace

namespace {

// Random edits with saves in between: after every save the file reopens to
// exactly the tree in memory, so incremental saves miss nothing.
TEST_F(Storage, IncrementalSavesMatchTheTreeAfterRandomEdits) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK);
  std::vector<DDHandle> handles{
      QVCDDDataDict(kDDRootHandle).GetChildByPath("Subsystems", 1).GetHandle()};
  for (int round = 0; round < 20; ++round) {
    for (int op = 0; op < 50; ++op) {
      QVCDDObject o(handles[next(static_cast<std::uint32_t>(handles.size()))]);
      if (!o.IsValid()) continue;
      std::string name = "n";
      name += std::to_string(next(40));
      switch (next(8)) {
        case 0:
        case 1: {
          QVCDDVariable v;
          if (v.Create(name.c_str(), o.GetHandle(), 0) == DD_OK) handles.push_back(v.GetHandle());
          break;
        }
        case 2:
          (void)o.Rename(name.c_str());
          break;
        case 3:
          (void)o.MoveToParent(handles[next(static_cast<std::uint32_t>(handles.size()))],
                               static_cast<std::int32_t>(next(3)) - 1);
          break;
        case 4: {
          DDHandle copy;
          if (o.CopyToParent(handles[next(static_cast<std::uint32_t>(handles.size()))], 0, &copy) ==
              DD_OK)
            handles.push_back(copy);
          break;
        }
        case 5:
          if (next(4) == 0) (void)o.Delete();
          break;
        case 6:
          (void)o.WriteInt32Scalar2DDK(name.c_str(), static_cast<std::int32_t>(next(1000)),
                                       next(2));
          break;
        case 7:
          if (next(2))
            (void)o.DeleteProperty(name.c_str());
          else
            (void)o.SetChildIdx(0);
          break;
      }
    }
    const std::string expected = Dump();
    ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
    QvDDClose();
    ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
    ASSERT_EQ(Dump(), expected) << "round " << round;
  }
  // The edits built a real tree, not a few objects.
  EXPECT_GT(QvDDCountsByKind()["Variable"], 50u);

  // Another file gets the whole tree in one rewrite, whose handles have the
  // gaps of all the objects deleted: every object keeps its handle.
  const std::string whole = Dump();
  const std::string other = (dir_ / "other.qvdd").string();
  ASSERT_EQ(QvDDSave(other.c_str()), DD_OK) << QvDDLastError();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(other.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(Dump(), whole);
}

}  // namespace
