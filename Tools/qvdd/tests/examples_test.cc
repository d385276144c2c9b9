// The bundled examples parse cleanly with the parser libraries and use what
// they claim to use: every keyword the A2L import handles, and the DBC
// statements the DBC import reads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "command_runner.h"
#include "dbc/dbcparse.h"
#include "dbc/dbc_records.h"

namespace qvdd_test {
namespace {

// The test needs the a2lcount program from the build folder and is skipped, not failed, when that
// program is absent.
TEST(Examples, EngineA2lParsesWithoutWarningsAndUsesEveryKeywordTheImportHandles) {
  if (!BuiltLibrary("a2lcount")) GTEST_SKIP() << "the ASAP2 parser's a2lcount is not built";
  ScratchFolder folder;
  const CommandResult r =
      RunProgram(std::string(QV_BIN_DIR) + "/a2lcount", {Example("engine.a2l")}, folder.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("result 0"), std::string::npos) << r.out;
  // The version note (209) is the only diagnostic.
  EXPECT_EQ(r.out.find("warning "), r.out.rfind("warning 209")) << r.out;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  // Each keyword is looked up at the start of an output line and followed by a blank, so the same
  // word elsewhere in a line does not count.
  for (const char* keyword :
       {"PROJECT", "HEADER", "MODULE", "A2ML", "MOD_PAR", "MOD_COMMON", "IF_DATA (module)",
        "COMPU_METHOD", "COMPU_TAB", "COMPU_VTAB", "COMPU_VTAB_RANGE", "RECORD_LAYOUT",
        "MEASUREMENT", "CHARACTERISTIC", "AXIS_PTS", "FUNCTION", "GROUP"})
    EXPECT_NE(r.out.find(std::string("\n") + keyword + " "), std::string::npos) << keyword;
  // Blocks inside others that the callbacks above deliver.
  const std::string text = ReadFile(Example("engine.a2l"));
  // These parts are read from the example's own text, not from a2lcount's output. The blanks
  // around VALUE, CURVE and MAP keep them from matching inside longer words.
  for (const char* part :
       {"/begin MEMORY_SEGMENT", "/begin IF_DATA ASAP1B_CCP", "ADDR_MAPPING", "KP_BLOB", "DP_BLOB",
        "/begin AXIS_DESCR", " VALUE ", " CURVE ", " MAP ", "COMPU_TAB_REF"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

struct DbcCounts {
  int messages = 0, signals = 0, multiplexed = 0, comments = 0, value_tables = 0,
      value_descriptions = 0, diagnostics = 0;
  std::set<std::string> attribute_definitions;
};
// The callbacks capture nothing and write here. The counts are never reset, so the expected
// numbers hold only for one run of the test per process.
DbcCounts counts;

TEST(Examples, PowertrainDbcParsesCleanlyWithMultiplexingCommentsAndCycleTimes) {
  DBCCallbacks callbacks{};
  // Incrementing inside the return counts the record and yields true in one expression, since each
  // count is positive after ++.
  callbacks.error = [](const DBCErrorRecord*) { return ++counts.diagnostics > 0; };
  callbacks.message = [](const DBCMessageRecord*) { return ++counts.messages > 0; };
  callbacks.signal = [](const DBCSignalRecord* s) {
    if (s->multiplexIndicator > 0) ++counts.multiplexed;
    return ++counts.signals > 0;
  };
  callbacks.comment = [](const DBCCommentRecord*) { return ++counts.comments > 0; };
  callbacks.valueTable = [](const DBCValueDescriptionRecord*) { return ++counts.value_tables > 0; };
  callbacks.valueDescription = [](const DBCValueDescriptionRecord*) {
    return ++counts.value_descriptions > 0;
  };
  callbacks.attributeDefinition = [](const DBCAttributeDefinitionRecord* d) {
    counts.attribute_definitions.insert(d->name);
    return true;
  };
  // The callbacks must be installed before DBCParse delivers any record.
  SetCallbacks(callbacks);
  EXPECT_EQ(DBCParse(Example("powertrain.dbc").c_str(), nullptr), kDBCResultOk);
  EXPECT_EQ(counts.diagnostics, 0);
  EXPECT_EQ(counts.messages, 5);
  EXPECT_EQ(counts.signals, 20);
  EXPECT_EQ(counts.multiplexed, 5);  // the multiplexor and four multiplexed signals
  EXPECT_GE(counts.comments, 5);
  EXPECT_EQ(counts.value_tables, 2);
  EXPECT_EQ(counts.value_descriptions, 4);
  // The names are collected in a set, so a name defined twice counts once; only its presence is
  // checked.
  EXPECT_TRUE(counts.attribute_definitions.count("GenMsgCycleTime"));
}

}  // namespace
}  // namespace qvdd_test
