// Several processes on one dictionary file: a writer holds the file from its
// open to its save, a second writer waits for it (or gives up and changes
// nothing), a save never writes over a file that changed since it was read,
// and readers see the file before or after a save, never in between.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddhostfast.h"

using namespace qvddapi;
namespace fs = std::filesystem;

namespace {

// Waits long enough for any loaded machine; a test that hangs instead fails
// when the wait runs out.
constexpr std::uint32_t kLongWaitMs = 60000;

QvDDOpenOptions Options(bool write, std::uint32_t wait_ms) {
  QvDDOpenOptions o;
  o.write = write;
  o.wait_ms = wait_ms;
  return o;
}

void AddSubsystem(const char* name) {
  DDStatus st;
  (void)QVCDDDataDict(kDDRootHandle).AddSubsystemObject(name, &st, 0);
}

void AddVariables(const char* subsystem, int n) {
  DDStatus st;
  QVCDDVariableGroup g = QVCDDDataDict(kDDRootHandle)
                             .AddSubsystemObject(subsystem, &st, 0)
                             .AddModule("Module", &st, 0)
                             .GetVariables();
  for (int i = 0; i < n; ++i)
    (void)g.AddVariableObject(("v" + std::to_string(i)).c_str(), &st, 0)
        .SetDescription("a variable of a long save");
}

bool HasSubsystem(const char* name) {
  return QVCDDDataDict(kDDRootHandle)
             .GetChildByPath(("Subsystems/" + std::string(name)).c_str(), 0)
             .GetHandle() != kDDNoHandle;
}

// One byte through a pipe: the other process reached a point.
void Signal(int fd) {
  char c = 1;
  (void)!write(fd, &c, 1);
}
bool Await(int fd) {
  char c;
  return read(fd, &c, 1) == 1;
}

int WaitForChild(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Writers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qvdd-writers-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "dict.qvdd").string();
    QvDDNew();
    AddSubsystem("first");
    ASSERT_EQ(QvDDSave(path_.c_str()), DD_OK) << QvDDLastError();
    QvDDClose();
    ASSERT_EQ(pipe(to_parent_), 0);
    ASSERT_EQ(pipe(to_child_), 0);
  }
  void TearDown() override {
    QvDDClose();
    QvDDSetSaveHook(nullptr);
    for (int fd : {to_parent_[0], to_parent_[1], to_child_[0], to_child_[1]}) close(fd);
    fs::remove_all(dir_);
  }
  // The subsystems of the file as a reader sees it now.
  std::string Subsystems() {
    if (QvDDOpen(path_.c_str(), Options(false, kLongWaitMs)) != DD_OK) return QvDDLastError();
    std::string names;
    QVCDDObject subsystems = QVCDDDataDict(kDDRootHandle).GetChildByPath("Subsystems", 0);
    for (std::uint32_t i = 0; i < subsystems.GetNumOfChildren(); ++i) {
      QVCDDObject c = subsystems.GetChildbyIdx(i);
      char* name = nullptr;
      (void)c.GetName(&name);
      names += std::string(names.empty() ? "" : ",") + (name ? name : "");
      DDAPIHeapFree(name);
    }
    QvDDClose();
    return names;
  }

  fs::path dir_;
  std::string path_;
  int to_parent_[2] = {-1, -1};
  int to_child_[2] = {-1, -1};
};

int g_waited = 0;
void CountWait(const char*, void*) { ++g_waited; }

// While this process holds the file open for writing, a second writer waits
// (and hears once that it waits); with a short limit it gives up with its
// own status and changes nothing; with a long one it gets in as soon as the
// holder saves, and builds on what the holder saved.
TEST_F(Writers, SecondWriterWaitsForTheFirstAndBuildsOnItsSave) {
  // Forked before the open: a connection does not cross a fork.
  pid_t child = fork();
  if (child == 0) {
    if (!Await(to_child_[0])) _exit(9);  // the parent holds the file
    // Readers are not held up by a writer. (Read here, not in the parent: a
    // reader opened there would replace the parent's dictionary and free the
    // lock for this process before the parent's save.)
    if (Subsystems() != "first") _exit(6);
    QvDDOpenOptions o = Options(true, 300);
    o.waiting = CountWait;
    DDStatus st = QvDDOpen(path_.c_str(), o);
    if (st != DD_ERR_LOCK_TIMEOUT || g_waited != 1) _exit(1);
    if (std::string(QvDDLastError()).find("nothing was changed") == std::string::npos) _exit(2);
    o.wait_ms = kLongWaitMs;
    o.waiting = [](const char*, void* fd) { Signal(*static_cast<int*>(fd)); };
    o.context = &to_parent_[1];
    if (QvDDOpen(path_.c_str(), o) != DD_OK) _exit(3);
    if (!HasSubsystem("parent")) _exit(4);
    AddSubsystem("child");
    _exit(QvDDSave() == DD_OK ? 0 : 5);
  }
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  Signal(to_child_[1]);
  ASSERT_TRUE(Await(to_parent_[0]));  // the child waits for this process
  AddSubsystem("parent");
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  EXPECT_EQ(WaitForChild(child), 0);
  QvDDClose();
  EXPECT_EQ(Subsystems(), "first,parent,child");
}

// The second guard: a save whose file was saved by another program since it
// was read fails and writes nothing, whether the dictionary was opened for
// reading only or saved once before (each save gives the lock back).
TEST_F(Writers, SaveOverAFileChangedSinceItWasReadFailsCleanly) {
  for (bool saved_before : {false, true}) {
    SCOPED_TRACE(saved_before ? "saved before" : "opened for reading");
    ASSERT_EQ(QvDDOpen(path_.c_str(), Options(saved_before, kLongWaitMs)), DD_OK);
    if (saved_before) {
      AddSubsystem("mine");
      ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
    }
    pid_t child = fork();
    if (child == 0) {
      QvDDClose();
      if (QvDDOpen(path_.c_str()) != DD_OK) _exit(1);
      AddSubsystem(saved_before ? "theirs2" : "theirs1");
      _exit(QvDDSave() == DD_OK ? 0 : 2);
    }
    ASSERT_EQ(WaitForChild(child), 0);
    AddSubsystem("lost");
    EXPECT_EQ(QvDDSave(), DD_ERR_CHANGED_ELSEWHERE);
    EXPECT_NE(std::string(QvDDLastError())
                  .find("was changed by another program since it was opened; nothing was saved"),
              std::string::npos)
        << QvDDLastError();
    EXPECT_TRUE(QvDDIsModified());
    QvDDClose();
  }
  EXPECT_EQ(Subsystems(), "first,theirs1,mine,theirs2");
}

int g_to_parent = -1, g_to_child = -1;
void PauseInSave(std::uint64_t written) {
  if (written != 3000) return;
  Signal(g_to_parent);
  (void)Await(g_to_child);
}

// A reader that starts while a big save is being written sees the file as it
// was, without waiting for the save; after the commit it sees the save.
TEST_F(Writers, ReaderDuringALongSaveSeesTheFileBeforeIt) {
  pid_t child = fork();
  if (child == 0) {
    g_to_parent = to_parent_[1];
    g_to_child = to_child_[0];
    if (QvDDOpen(path_.c_str()) != DD_OK) _exit(1);
    AddVariables("big", 20000);
    QvDDSetSaveHook(PauseInSave);
    _exit(QvDDSave() == DD_OK ? 0 : 2);
  }
  ASSERT_TRUE(Await(to_parent_[0]));  // the child is inside its save
  EXPECT_EQ(Subsystems(), "first");
  Signal(to_child_[1]);
  ASSERT_EQ(WaitForChild(child), 0);
  EXPECT_EQ(Subsystems(), "first,big");
}

// The lock dies with its process: after a writer is killed while it holds
// the file (open, or in the middle of its save), the next writer gets in at
// once and finds the file as it was.
TEST_F(Writers, KilledWriterReleasesTheFile) {
  for (bool in_save : {false, true}) {
    SCOPED_TRACE(in_save ? "killed in its save" : "killed while open");
    pid_t child = fork();
    if (child == 0) {
      g_to_parent = to_parent_[1];
      g_to_child = to_child_[0];
      if (QvDDOpen(path_.c_str()) != DD_OK) _exit(1);
      AddVariables("killed", 5000);
      if (!in_save) Signal(g_to_parent);
      QvDDSetSaveHook(PauseInSave);
      if (in_save) (void)QvDDSave();
      pause();
      _exit(2);
    }
    ASSERT_TRUE(Await(to_parent_[0]));
    kill(child, SIGKILL);
    EXPECT_EQ(WaitForChild(child), 128 + SIGKILL);
    ASSERT_EQ(QvDDOpen(path_.c_str(), Options(true, kLongWaitMs)), DD_OK) << QvDDLastError();
    EXPECT_FALSE(HasSubsystem("killed"));
    AddSubsystem(in_save ? "next2" : "next1");
    ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
    QvDDClose();
  }
  EXPECT_EQ(Subsystems(), "first,next1,next2");
}

// A writer that creates the file holds it like any other; closed without a
// save, it removes the file again, and a writer that waited for it creates
// the file anew.
TEST_F(Writers, CreatedFileGoesWhenClosedUnsaved) {
  const std::string fresh = (dir_ / "fresh.qvdd").string();
  QvDDOpenOptions create = Options(true, kLongWaitMs);
  create.create = true;
  pid_t child = fork();
  if (child == 0) {
    if (!Await(to_child_[0])) _exit(9);  // the parent holds the new file
    QvDDOpenOptions o = create;
    o.waiting = [](const char*, void* fd) { Signal(*static_cast<int*>(fd)); };
    o.context = &to_parent_[1];
    if (QvDDOpen(fresh.c_str(), o) != DD_OK) {
      fprintf(stderr, "child: %s\n", QvDDLastError());
      _exit(1);
    }
    AddSubsystem("child");
    _exit(QvDDSave() == DD_OK ? 0 : 2);
  }
  ASSERT_EQ(QvDDOpen(fresh.c_str(), create), DD_OK) << QvDDLastError();
  EXPECT_TRUE(fs::exists(fresh));
  Signal(to_child_[1]);
  ASSERT_TRUE(Await(to_parent_[0]));
  AddSubsystem("unsaved");
  QvDDClose();
  ASSERT_EQ(WaitForChild(child), 0);
  ASSERT_EQ(QvDDOpen(fresh.c_str(), Options(false, kLongWaitMs)), DD_OK) << QvDDLastError();
  EXPECT_TRUE(HasSubsystem("child"));
  EXPECT_FALSE(HasSubsystem("unsaved"));
  QvDDClose();
  // Alone, an unsaved new file leaves nothing behind.
  fs::remove(fresh);
  ASSERT_EQ(QvDDOpen(fresh.c_str(), create), DD_OK);
  QvDDClose();
  EXPECT_FALSE(fs::exists(fresh));
}

// The text of the first column of a query on the file ("" when none).
std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW &&
      sqlite3_column_text(q, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_close(db);
  return out;
}

// Every save counts the generation up. A file of version 3 (no generation,
// no lists of children, no counts by kind) opens as generation 0; its next
// save rewrites it in the current version, which then takes incremental
// saves and opens reading objects on demand with the same counts and tree.
TEST_F(Writers, SavesCountTheGenerationAndVersion3FilesTakeIt) {
  EXPECT_EQ(Query(path_, "SELECT value FROM meta WHERE key = 'generation'"), "1");
  EXPECT_EQ(Query(path_, "SELECT value FROM meta WHERE key = 'schema_version'"), "6");
  EXPECT_EQ(Query(path_, "UPDATE meta SET value = 3 WHERE key = 'schema_version' RETURNING value;"),
            "3");
  EXPECT_EQ(Query(path_, "DELETE FROM meta WHERE key = 'generation' RETURNING key"), "generation");
  EXPECT_EQ(Query(path_, "DELETE FROM meta WHERE key = 'kind_counts' RETURNING key"),
            "kind_counts");
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  AddSubsystem("added");
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  EXPECT_EQ(QvDDLastSaveStats().objects_written, QvDDObjectCount());  // the whole file
  AddSubsystem("again");
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  // The new subsystem with its standard children and "Subsystems", not the whole file.
  EXPECT_LT(QvDDLastSaveStats().objects_written, 10u);
  const auto counts = QvDDCountsByKind();
  const std::string tree = QvDDDumpText();
  QvDDClose();
  EXPECT_EQ(Query(path_, "SELECT value FROM meta WHERE key = 'generation'"), "2");
  EXPECT_EQ(Query(path_, "SELECT value FROM meta WHERE key = 'schema_version'"), "6");
  EXPECT_EQ(Subsystems(), "first,added,again");
  ASSERT_EQ(QvDDOpen(path_.c_str()), DD_OK) << QvDDLastError();
  EXPECT_EQ(QvDDCountsByKind(), counts);
  EXPECT_EQ(QvDDDumpText(), tree);
}

}  // namespace
