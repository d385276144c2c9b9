// Several qvdd runs on one dictionary file at the same time: no import that
// reports "saved" is missing from the file afterwards.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "command_runner.h"
#include "qvddapi/qvddhost.h"

namespace qvdd_test {
namespace {

#define REQUIRE_LIBRARY(file) \
  if (!BuiltLibrary(file)) GTEST_SKIP() << file " is not built"

std::string CorpusDbc(const std::string& name) {
  return std::string(QV_CORPUS_DIR) + "/dbc/" + name;
}

// Imports started together, each from a folder of its own (the runner keeps
// the output there), into one dictionary file: every run waits for the one
// before it, and every import is in the file at the end.
TEST(ConcurrentImport, ImportsStartedTogetherAllLandInTheFile) {
  REQUIRE_LIBRARY("libdbcimport.so");
  ScratchFolder shared;
  const std::string dictionary = shared.File("d.qvdd");
  const std::vector<std::string> files = {CorpusDbc("opendbc__FORD_CADS_64.dbc"),
                                          Example("powertrain.dbc"),
                                          CorpusDbc("opendbc__vw_mqb.dbc")};
  std::vector<ScratchFolder> folders(files.size());
  std::vector<CommandResult> results(files.size());
  std::vector<std::thread> runs;
  for (std::size_t i = 0; i < files.size(); ++i)
    runs.emplace_back([&, i] {
      results[i] =
          RunQvdd({"import", files[i], "--dd", dictionary, "--wait", "600"}, folders[i].path());
    });
  for (std::thread& t : runs) t.join();
  for (const CommandResult& r : results) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("saved "), std::string::npos) << r.out;
  }
  const CommandResult tree = RunQvdd({"tree", "--depth", "2", "--dd", dictionary}, shared.path());
  for (const char* subsystem : {"opendbc__FORD_CADS_64.dbc  Subsystem", "powertrain.dbc  Subsystem",
                                "opendbc__vw_mqb.dbc  Subsystem"})
    EXPECT_NE(tree.out.find(subsystem), std::string::npos) << subsystem << "\n" << tree.out;
}

// While another program holds the file for writing, an import says that it
// waits; when its limit runs out it fails with a message of its own and the
// file keeps what it had. Once the file is free the same import goes in.
TEST(ConcurrentImport, ImportWaitsForTheHolderAndGivesUpCleanly) {
  REQUIRE_LIBRARY("libdbcimport.so");
  ScratchFolder folder;
  ASSERT_EQ(
      RunQvdd({"import", Example("powertrain.dbc"), "--dd", "d.qvdd"}, folder.path()).exit_code, 0);
  const std::string saved = ReadFile(folder.File("d.qvdd"));
  ASSERT_EQ(qvddapi::QvDDOpen(folder.File("d.qvdd").c_str()), qvddapi::DD_OK);  // held here
  const CommandResult held = RunQvdd(
      {"import", CorpusDbc("opendbc__vw_mqb.dbc"), "--dd", "d.qvdd", "--wait", "1"}, folder.path());
  qvddapi::QvDDClose();
  EXPECT_EQ(held.exit_code, 1);
  EXPECT_NE(held.err.find("waiting for d.qvdd: another import holds it"), std::string::npos)
      << held.err;
  EXPECT_NE(held.err.find("nothing was changed"), std::string::npos) << held.err;
  EXPECT_EQ(held.out.find("saved"), std::string::npos) << held.out;
  EXPECT_EQ(ReadFile(folder.File("d.qvdd")), saved);

  const CommandResult free = RunQvdd(
      {"import", CorpusDbc("opendbc__vw_mqb.dbc"), "--dd", "d.qvdd", "--wait", "1"}, folder.path());
  EXPECT_EQ(free.exit_code, 0) << free.err;
  EXPECT_EQ(free.err.find("waiting"), std::string::npos) << free.err;
}

}  // namespace
}  // namespace qvdd_test
