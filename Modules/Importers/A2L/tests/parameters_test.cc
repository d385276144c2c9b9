// Reading the host's parameter records.
#include <gtest/gtest.h>

#include "a2l_test_support.h"
#include "src/parameters.h"

using namespace a2ltest;

namespace {

// Passes the count and record array of a built Parameters list to the reader.
A2LParameterResult Read(const Parameters& p, A2LImportParameters* out) {
  return ReadImportParameters(p.count(), p.data(), out);
}

// Names other than file and mode, including one of unknown type 77, are passed over without error.
TEST(ImportParameters, FileAndModeAreReadWithoutRegardToCase) {
  A2LImportParameters out;
  ASSERT_EQ(Read(Parameters()
                     .Other("Parent", kQVPluginText8, "x")
                     .Other("ROOT", kQVPluginText8, "x")
                     .Other("stylesheet", kQVPluginText8, "x")
                     .Other("ApplicationName", kQVPluginText8, "x")
                     .Other("unknown", 77, "x")
                     .Other("FiLe", kQVPluginText8, "/a/first.a2l")
                     .Mode(-1)
                     .File16("/b/second.a2l"),
                 &out),
            A2LParameterResult::kOk);
  EXPECT_EQ(out.file, "/b/second.a2l");  // a later "file" replaces an earlier one
  EXPECT_EQ(out.mode, -1);
}

TEST(ImportParameters, Results) {
  A2LImportParameters out;
  EXPECT_EQ(ReadImportParameters(0, nullptr, &out), A2LParameterResult::kNoParameters);
  // A mode without a file gives kNoFile.
  EXPECT_EQ(Read(Parameters().Mode(0), &out), A2LParameterResult::kNoFile);
  // A file record of type 8 is refused as kBadFileType rather than read.
  EXPECT_EQ(Read(Parameters().Other("file", 8, "x"), &out), A2LParameterResult::kBadFileType);
  // Repeated after the bad-type case to check that a mode-only list still yields kNoFile.
  EXPECT_EQ(Read(Parameters().Mode(0), &out), A2LParameterResult::kNoFile);
  // A negative count is treated like zero, even with records present.
  EXPECT_EQ(ReadImportParameters(-3, Parameters().File8("x").data(), &out),
            A2LParameterResult::kNoParameters);
}

TEST(ImportParameters, TextsAreTakenByTheirLength) {
  // 8-bit: `length` bytes, no terminator needed.
  const char bytes[] = {'a', '.', 'a', '2', 'l', 'X', 'Y'};
  QVPluginParameter record{};
  record.name = "file";
  record.type = kQVPluginText8;
  // A length of 5 on a seven-byte buffer takes a.a2l and drops XY.
  record.length = 5;
  record.value.pointer = bytes;
  A2LImportParameters out;
  ASSERT_EQ(ReadImportParameters(1, &record, &out), A2LParameterResult::kOk);
  EXPECT_EQ(out.file, "a.a2l");

  // UTF-16: whole characters only, non-ASCII converted to UTF-8.
  const char16_t wide[] = u"d\u00e9.a2lZ";
  record.type = kQVPluginText16;
  record.length = 13;  // six characters and half of the seventh
  record.value.pointer = wide;
  ASSERT_EQ(ReadImportParameters(1, &record, &out), A2LParameterResult::kOk);
  // 13 bytes hold six char16_t, so the Z is cut off with its odd byte, and é becomes the two UTF-8
  // bytes C3 A9.
  EXPECT_EQ(out.file, "d\xC3\xA9.a2l");

  record.value.pointer = nullptr;  // a null text reads as an empty path
  // The length stays 13, but the null pointer still reads as empty with kOk.
  ASSERT_EQ(ReadImportParameters(1, &record, &out), A2LParameterResult::kOk);
  EXPECT_EQ(out.file, "");
}

}  // namespace
