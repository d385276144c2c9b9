// A failed import leaves the dictionary file as it was: the host's whole
// import of a real file (open, import, save) with a fault injected at the
// Nth dictionary call for a spread of N over all its calls, and the process
// killed during the import and during the save, and a file with a syntax
// error near its end. Each case compares the tree dump of the file before and
// after.
//
// The files come from the shared corpus; more files (other importers) are
// added with one INSTANTIATE_TEST_SUITE_P line at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "import_command.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

namespace qvdd_cli {
namespace {

namespace fs = std::filesystem;

// Dictionary calls sampled per file: enough to cover the open, every phase
// of the import and the save, few enough for a sanitizer build.
constexpr std::uint32_t kFaultSamples = 16;

class ImportAtomicity : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    null_ = std::fopen("/dev/null", "w");
    source_ = std::string(QV_CORPUS_DIR) + "/" + GetParam();
    if (!fs::exists(source_)) GTEST_SKIP() << source_ << " is not in the corpus";
    // A parameterised test's name holds a '/': the folder must stay one level,
    // or TearDown would remove only its inner part.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    folder_ =
        fs::temp_directory_path() / ("qvdd_atomicity_" + std::to_string(getpid()) + "_" + test);
    fs::create_directories(folder_);
    // The file goes in with the extension its importer answers to.
    file_ = (folder_ / fs::path(source_).filename()).string();
    fs::copy_file(source_, file_, fs::copy_options::overwrite_existing);
    original_ = (folder_ / "original.qvdd").string();
    work_ = (folder_ / "work.qvdd").string();
    // The dictionary already holds an import, so that a broken save would show.
    ASSERT_EQ(Import(original_), 0) << "the file does not import cleanly";
    before_ = Dump(original_);
    original_bytes_ = Bytes(original_);
    ASSERT_FALSE(before_.empty());
  }
  void TearDown() override {
    qvddapi::QvDDFaultClear();
    if (null_) std::fclose(null_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Imports the file into `dictionary` as `qvdd import -q` does.
  int Import(const std::string& dictionary) {
    ImportOptions options;
    options.files = {file_};
    options.dictionary = dictionary;
    options.verbosity = Verbosity::Quiet;
    std::FILE* sink = null_ ? null_ : stdout;
    return RunImportCommand(options, sink, sink);
  }

  // The tree dump of a dictionary file with every property.
  static std::string Dump(const std::string& dictionary) {
    if (qvddapi::QvDDOpen(dictionary.c_str()) != qvddapi::DD_OK) return "<cannot open>";
    std::string text = qvddapi::QvDDDumpText();
    qvddapi::QvDDClose();
    return text;
  }

  // Runs the import of `work_` in a child process that `arm` prepares to die
  // by SIGKILL part way; the child must die so, and the file must be as
  // before.
  template <typename Arm>
  void ExpectKilledRunLeavesTheFile(Arm arm) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      arm();
      _exit(Import(work_) == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not killed during the run (exit " << WEXITSTATUS(status) << ")";
    EXPECT_TRUE(SameAsBefore());
  }

  // The work file holds what the original held: the same bytes or, when a
  // rolled-back save left other bytes, the same tree dump.
  bool SameAsBefore() const {
    if (Bytes(work_) == original_bytes_) return true;
    const std::string after = Dump(work_);
    EXPECT_EQ(after, before_);
    return after == before_;
  }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void ResetWork() { fs::copy_file(original_, work_, fs::copy_options::overwrite_existing); }

  std::string source_, file_, original_, work_, before_, original_bytes_;
  fs::path folder_;
  std::FILE* null_ = nullptr;
};

TEST_P(ImportAtomicity, AFaultAtAnyDictionaryCallLeavesTheFileAsItWas) {
  // Count the calls of one whole run: a fault armed far away only counts.
  ResetWork();
  qvddapi::QvDDFaultInject("*", UINT32_MAX, qvddapi::DD_ERR_OUT_OF_MEMORY);
  ASSERT_EQ(Import(work_), 0);
  const std::uint32_t calls = qvddapi::QvDDFaultCalls("*");
  qvddapi::QvDDFaultClear();
  ASSERT_GT(calls, 10u);
  // The first and last calls, and a spread over the rest.
  std::set<std::uint32_t> nths = {1, 2, calls - 1, calls};
  for (std::uint32_t i = 1; i < kFaultSamples; ++i)
    nths.insert(1 + static_cast<std::uint32_t>(std::uint64_t(calls - 1) * i / kFaultSamples));
  int failed = 0;
  for (std::uint32_t nth : nths) {
    SCOPED_TRACE("fault at dictionary call " + std::to_string(nth) + " of " +
                 std::to_string(calls));
    ResetWork();
    qvddapi::QvDDFaultInject("*", nth, qvddapi::DD_ERR_OUT_OF_MEMORY);
    const int exit_code = Import(work_);
    const bool fired = qvddapi::QvDDFaultsFired() > 0;
    qvddapi::QvDDFaultClear();
    EXPECT_TRUE(fired);
    if (exit_code != 0) {
      ++failed;
      EXPECT_TRUE(SameAsBefore()) << "a failed import changed the dictionary file";
    } else {
      // A fault the importer may pass over (a warning): the file is whole.
      EXPECT_NE(Dump(work_), "<cannot open>");
    }
  }
  EXPECT_GT(failed, 0) << "no injected fault made the import fail";
}

TEST_P(ImportAtomicity, AProcessKilledDuringTheSaveLeavesTheFileAsItWas) {
  ResetWork();
  // The save hook runs inside the save's transaction, after 1000 objects.
  ExpectKilledRunLeavesTheFile(
      [] { qvddapi::QvDDSetSaveHook([](std::uint64_t) { (void)raise(SIGKILL); }); });
}

TEST_P(ImportAtomicity, AProcessKilledDuringTheImportLeavesTheFileAsItWas) {
  // A quarter of a whole run's time lands in the import, after the open.
  ResetWork();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Import(work_), 0);
  const auto run = std::chrono::steady_clock::now() - start;
  const auto delay =
      std::max<std::chrono::steady_clock::duration>(run / 4, std::chrono::milliseconds(1));
  ResetWork();
  ExpectKilledRunLeavesTheFile([delay] {
    std::thread([delay] {
      std::this_thread::sleep_for(delay);
      (void)kill(getpid(), SIGKILL);
    }).detach();
  });
}

// The file with a syntax error near its end: the importer has made most of
// its objects when the parser stops.
std::string WithLateError(const std::string& text, bool a2l) {
  if (!a2l) return text + "\nBO_ 2047 Late: 8 ECU\n SG_ Broken : x|y@1+ (1,0) [0|1] \"\" ECU\n";
  const std::size_t end = text.rfind("/end MODULE");
  if (end == std::string::npos) return text + "\n/begin MEASUREMENT\n";
  return text.substr(0, end) + "/begin MEASUREMENT Late \"\" UWORD\n" + text.substr(end);
}

TEST_P(ImportAtomicity, AParseErrorLateInTheFileLeavesTheFileAsItWas) {
  const bool a2l = fs::path(file_).extension() == ".a2l";
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << WithLateError(Bytes(source_), a2l);
  ResetWork();
  EXPECT_NE(Import(work_), 0) << "the broken file was imported";
  EXPECT_TRUE(SameAsBefore());
}

std::string ParamName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = fs::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Dbc, ImportAtomicity, ::testing::Values("dbc/opendbc__vw_mqb.dbc"),
                         ParamName);
// A real ECU description of 0.7 MB (1260 variables) keeps a sanitizer build
// within a minute; the fault spread covers every handler's phase.
INSTANTIATE_TEST_SUITE_P(A2l, ImportAtomicity,
                         ::testing::Values("a2l/jasontaotao__a2l-editor/samples/BmsModel.a2l"),
                         ParamName);

}  // namespace
}  // namespace qvdd_cli
