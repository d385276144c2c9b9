// Object paths: the escape for names holding '/' or '\', and the errors.
#include "object_path.h"

#include <gtest/gtest.h>

namespace qvdd_cli {
namespace {

using Names = std::vector<std::string>;

TEST(ObjectPath, SplitsNamesAndResolvesEscapes) {
  const struct {
    const char* text;
    Names names;
  } cases[] = {
      {"", {}},
      {"/", {}},
      {"Subsystems/ENGINE/Module/Variables/Speed",
       {"Subsystems", "ENGINE", "Module", "Variables", "Speed"}},
      {"/Subsystems/ENGINE/", {"Subsystems", "ENGINE"}},
      {R"(Scalings/km\/h)", {"Scalings", "km/h"}},
      {R"(a\\b/c)", {"a\\b", "c"}},
      {R"(a\\/b)", {"a\\", "b"}},
      {R"(name\/)", {"name/"}},
      {R"(name\\/)", {"name\\"}},
      {"Min/Max value", {"Min", "Max value"}},
  };
  for (const auto& c : cases) {
    Names names;
    std::string error;
    EXPECT_TRUE(ParseObjectPath(c.text, &names, &error)) << c.text << ": " << error;
    EXPECT_EQ(names, c.names) << c.text;
  }
}

// A lone backslash at the end is a bad escape. Two slashes, in the middle or at the start, make an
// empty name, while one leading slash does not. Positions are checked only in the first and third
// cases.
TEST(ObjectPath, RejectsBadEscapesAndEmptyNames) {
  const struct {
    const char* text;
    const char* error_part;
  } cases[] = {
      {R"(a\b)", "bad escape at position 2"},
      {R"(trailing\)", "bad escape"},
      {"a//b", "empty name at position 3"},
      {"//a", "empty name"},
  };
  for (const auto& c : cases) {
    Names names;
    std::string error;
    EXPECT_FALSE(ParseObjectPath(c.text, &names, &error)) << c.text;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.text << ": " << error;
  }
}

TEST(ObjectPath, FormattingEscapesSoThatParsingGivesTheNamesBack) {
  const Names names = {"Subsystems", "a/b", "back\\slash", "both\\/", "plain"};
  const std::string text = FormatObjectPath(names);
  // Each '/' in a name becomes \/ and each '\' becomes \\, so "both\/" becomes both\\\/. Parsing
  // the text gives the same list back.
  EXPECT_EQ(text, R"(Subsystems/a\/b/back\\slash/both\\\//plain)");
  Names parsed;
  std::string error;
  ASSERT_TRUE(ParseObjectPath(text, &parsed, &error)) << error;
  EXPECT_EQ(parsed, names);
  EXPECT_EQ(FormatObjectPath({}), "");
}

}  // namespace
}  // namespace qvdd_cli
