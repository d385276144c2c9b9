// The binding of the parser library, seen from a stand-in library that logs
// every call: registration order, language, settings, parse arguments, the
// single cleanup, an exception in the parse and a failing parse without an
// error report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "a2l_test_support.h"
#include "qvwin32/loader.h"
#include "src/import_run.h"
#include "src/parser_library.h"

using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ParserBinding : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    fake_ = LoadLibraryA("a2lfakeprs.dll");
    ASSERT_NE(fake_, nullptr);
    configure_ = reinterpret_cast<void (*)(int, int)>(GetProcAddress(fake_, "fake_configure"));
    log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(fake_, "fake_log"));
    ASSERT_TRUE(configure_ && log_);
    SetParserLibraryNameForTest("a2lfakeprs.dll");
    unsetenv("QUORVEL_ROOT");
  }
  void TearDown() override {
    if (fake_ != nullptr) FreeLibrary(fake_);
    DictionaryTest::TearDown();
  }
  int Run(int result, bool throw_it) {
    configure_(result, throw_it ? 1 : 0);
    // fake.a2l is written into the temp directory and imported through one 8-bit file parameter;
    // path_ keeps the written path for matching the log.
    path_ = temp_.Write("fake.a2l", "unused");
    Parameters p;
    p.File8(path_);
    return RunImport(p.count(), p.data());
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::string text = log_();
    // The log is split on newlines; any text after the last newline is not returned.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  HMODULE fake_ = nullptr;
  void (*configure_)(int, int) = nullptr;
  const char* (*log_)() = nullptr;
  std::string path_;
};

TEST_F(ParserBinding, RegistrationSettingsParseAndCleanupInOrder) {
  // LANG=GER set in the dictionary yields language 49, and QUORVEL_ROOT gives the AML directory
  // root plus /Qvdd/A2L/AML.
  ASSERT_EQ(qvddapi::QvDDSetEnvVar("LANG", "GER"), qvddapi::DD_OK);
  setenv("QUORVEL_ROOT", "/opt/quorvel", 1);
  ASSERT_EQ(Run(0, false), 1);
  // The parse line carries the full path, 1, the file's directory with a trailing slash, the AML
  // directory and 0, and one cleanup follows.
  EXPECT_THAT(
      Log(),
      ElementsAre("set_cb_warning", "set_cb_a2ml", "set_cb_include", "set_cb_error",
                  "set_cb_error_detailed", "set_cb_project", "set_cb_module", "set_cb_if_data",
                  "set_cb_mod_common", "set_cb_mod_par", "set_cb_record_layout",
                  "set_cb_compu_method", "set_cb_compu_tab", "set_cb_compu_vtab",
                  "set_cb_compu_vtab_range", "set_cb_unit", "set_cb_measurement", "set_cb_axis_pts",
                  "set_cb_characteristic", "set_cb_function", "set_cb_group", "set_cb_header",
                  "set_cb_frame", "set_cb_user_rights", "set_cb_variant_coding", "set_cb_lineinfo",
                  "set_message_language 49",
                  "asap2_parse " + path_ + " 1 " + temp_.path() + "/ /opt/quorvel/Qvdd/A2L/AML 0",
                  "asap2_cleanup"));
  // Cleared again so the variable does not reach tests that run later in the process.
  unsetenv("QUORVEL_ROOT");
}

TEST_F(ParserBinding, EnglishByDefaultAndNoAmlDirectoryWithoutRoot) {
  ASSERT_EQ(Run(0, false), 1);
  const std::vector<std::string> log = Log();
  // 26 registrations, the language, the parse and the cleanup make 29 lines, so indexes 26 and 27
  // are the language and the parse.
  ASSERT_EQ(log.size(), 29u);
  EXPECT_EQ(log[26], "set_message_language 1");
  // Without LANG the language is 1, and without QUORVEL_ROOT the AML argument is logged as (null).
  EXPECT_EQ(log[27], "asap2_parse " + path_ + " 1 " + temp_.path() + "/ (null) 0");
}

TEST_F(ParserBinding, BareNameGivesTheCurrentDirectoryWithoutSeparator) {
  configure_(0, 0);
  temp_.Write("bare.a2l", "unused");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(temp_.path());
  const std::string current = std::filesystem::current_path().string();
  Parameters p;
  p.File8("bare.a2l");
  const int result = RunImport(p.count(), p.data());
  // The directory is restored before the ASSERT, which would otherwise return early and leave the
  // working directory changed.
  std::filesystem::current_path(previous);
  ASSERT_EQ(result, 1);
  // A bare name is expanded to current/bare.a2l, and the directory argument is the current
  // directory without the trailing slash given for full paths.
  EXPECT_EQ(Log().at(27), "asap2_parse " + current + "/bare.a2l 1 " + current + " (null) 0");
}

TEST_F(ParserBinding, ExceptionInTheParseFailsTheImportWith8402) {
  EXPECT_EQ(Run(0, true), 0);
  // Even when the parse throws and the import returns 0, cleanup is still the last call.
  EXPECT_EQ(Log().back(), "asap2_cleanup");
  EXPECT_THAT(MessagesNumbered(8402), ElementsAre(Msg{1, 8402, "", ""}));
  EXPECT_THAT(MessagesNumbered(8599), ElementsAre(Msg{1, 8599, "", ""}));
  // Each of these four global properties reads back as 2 after the failed parse.
  for (std::int32_t id : {6015, 6010, 5013, 5070}) {
    std::int32_t value = 0;
    EXPECT_EQ(qvddapi::QvDDGetGlobalProperty(id, &value), qvddapi::DD_OK);
    EXPECT_EQ(value, 2);
  }
}

TEST_F(ParserBinding, NonZeroResultWithoutErrorFailsWithout8599) {
  // A parse result of 3 with no error report also returns 0, but raises neither 8599 nor 8590.
  EXPECT_EQ(Run(3, false), 0);
  EXPECT_THAT(MessagesNumbered(8599), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8590), IsEmpty());
}

}  // namespace
