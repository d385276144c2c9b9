// The parameter records handed to an importer.
#include "plugin_parameters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvdd_cli {
namespace {

TEST(PluginParameters, RecordsCarryTextsNumbersAndBuffersAsTheImporterReadsThem) {
  PluginParameters p;
  p.AddText("file", "/tmp/engine.a2l");
  // This UTF-8 text has 15 bytes but 14 UTF-16 units. length counts bytes without the terminator
  // (14 × 2), ö lands at unit 6 after "/tmp/m", and the zero sits at unit 14.
  p.AddText16("file", "/tmp/m\xC3\xB6tor.dbc");  // o-umlaut: one UTF-16 unit
  p.AddNumber("mode", -1);
  const char* buffer = p.AddOutputBuffer("ApplicationName", 64);
  ASSERT_EQ(p.count(), 4);
  const QVPluginParameter* r = p.data();

  EXPECT_STREQ(r[0].name, "file");
  EXPECT_EQ(r[0].type, kQVPluginText8);
  // For an 8-bit text, length is its byte count without the terminator: "/tmp/engine.a2l" has 15.
  EXPECT_EQ(r[0].length, 15u);
  EXPECT_STREQ(static_cast<const char*>(r[0].value.pointer), "/tmp/engine.a2l");

  EXPECT_EQ(r[1].type, kQVPluginText16);
  const auto* wide = static_cast<const char16_t*>(r[1].value.pointer);
  EXPECT_EQ(r[1].length, 14u * 2);
  EXPECT_EQ(wide[6], u'\u00F6');
  EXPECT_EQ(wide[14], u'\0');  // terminated beyond `length`

  EXPECT_EQ(r[2].value.number, -1);
  // A number record reports length 4 and carries its value in the number field, not through a
  // pointer.
  EXPECT_EQ(r[2].length, 4u);

  EXPECT_EQ(r[3].value.pointer, buffer);
  EXPECT_EQ(r[3].length, 64u);
  // The output buffer is zero-filled, and the record points at the same memory that
  // AddOutputBuffer returned to the caller.
  EXPECT_EQ(std::memcmp(buffer, std::string(64, '\0').data(), 64), 0);
}

TEST(PluginParameters, PointersStayValidWhileRecordsAreAdded) {
  PluginParameters p;
  p.AddText("file", "first");
  const void* first = p.data()[0].value.pointer;
  // After 100 more records, each with its own text, the first record's text must still be at the
  // same address and unchanged.
  for (int i = 0; i < 100; ++i) p.AddText("other", std::string(40, 'x'));
  EXPECT_EQ(p.data()[0].value.pointer, first);
  EXPECT_STREQ(static_cast<const char*>(first), "first");
}

}  // namespace
}  // namespace qvdd_cli
