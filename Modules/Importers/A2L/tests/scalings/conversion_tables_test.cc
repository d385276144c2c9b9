// Conversion tables through the real parser: attached at module end wherever
// they stand, with their values, texts, table name and default value; table-
// based scalings without a usable table are dropped and leave nothing behind.
#include <gmock/gmock.h>

#include "qvddapi/qvddhost.h"
#include "scalings_fixture.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace scaltest {
namespace {

TEST_F(ScalingsTest, TablesAreAttachedBeforeOrAfterTheirMethod) {
  ASSERT_EQ(ImportModule(
                // Verbal table before its method, with an empty default text.
                "/begin COMPU_VTAB VT \"\" TAB_VERB 2 0 \"off\" 1 \"on\" DEFAULT_VALUE \"\" "
                "/end COMPU_VTAB\n"
                "/begin COMPU_METHOD Switch \"\" TAB_VERB \"%4.0\" \"\" COMPU_TAB_REF VT "
                "/end COMPU_METHOD\n"
                // Numeric tables after their methods; one declares 5 pairs and lists 4.
                "/begin COMPU_METHOD Curve \"\" TAB_INTP \"%6.3\" \"\" COMPU_TAB_REF T "
                "/end COMPU_METHOD\n"
                "/begin COMPU_METHOD Steps \"\" TAB_NOINTP \"%6.3\" \"\" COMPU_TAB_REF T "
                "/end COMPU_METHOD\n"
                "/begin COMPU_TAB T \"\" TAB_INTP 5 0 0 1 10 2 20 3 30 DEFAULT_VALUE_NUMERIC 1.5 "
                "/end COMPU_TAB\n"
                "/begin COMPU_METHOD Range \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF VR "
                "/end COMPU_METHOD\n"
                "/begin COMPU_VTAB_RANGE VR \"\" 2 0 10 \"low\" 11 20 \"high\" "
                "DEFAULT_VALUE \"error\" /end COMPU_VTAB_RANGE\n"),
            1);
  // T declares 5 pairs but lists 4, which is reported once as 8429. The table is still used, with
  // 4 pairs.
  EXPECT_THAT(Messages(8429), ElementsAre(Msg{3, 8429, "COMPU_TAB", "T"}));

  const DDHandle sw = Scaling("Switch");
  EXPECT_EQ(Int32(sw, "ConversionType"), 4);
  // The table starts with the entry count and the column count: VT is 2 entries of 1 key (0, 1),
  // with the texts stored apart. T below is 4 rows of 2, and the range is 2 rows of bounds.
  EXPECT_THAT(Array(sw, "ConversionTable"), ElementsAre(2, 1, 0, 1));
  EXPECT_THAT(Strings(sw, "ConversionStrings"), ElementsAre("off", "on"));
  EXPECT_EQ(Text(sw, "TableName"), "VT");
  // An empty DEFAULT_VALUE is stored as a single space, not left unset.
  EXPECT_EQ(Text(sw, "DefaultValue"), " ");

  // Curve and Steps share table T. Their conversion types (2 and 3) follow their own methods'
  // TAB_INTP and TAB_NOINTP, not the table's keyword.
  for (const char* name : {"Curve", "Steps"}) {
    SCOPED_TRACE(name);
    const DDHandle s = Scaling(name);
    EXPECT_THAT(Array(s, "ConversionTable"), ElementsAre(4, 2, 0, 0, 1, 10, 2, 20, 3, 30));
    EXPECT_FALSE(Has(s, "ConversionStrings"));
    EXPECT_EQ(Text(s, "DefaultValue"), "1.5");
  }
  EXPECT_EQ(Int32(Scaling("Curve"), "ConversionType"), 2);
  EXPECT_EQ(Int32(Scaling("Steps"), "ConversionType"), 3);

  const DDHandle range = Scaling("Range");
  // A verbal range table gives type 7, where a plain verbal table gives 4.
  EXPECT_EQ(Int32(range, "ConversionType"), 7);
  EXPECT_THAT(Array(range, "ConversionTable"), ElementsAre(2, 2, 0, 10, 11, 20));
  EXPECT_THAT(Strings(range, "ConversionStrings"), ElementsAre("low", "high"));
  EXPECT_EQ(Text(range, "DefaultValue"), "error");
}

TEST_F(ScalingsTest, ANumericDefaultValueIsStoredInItsShortestExactForm) {
  ASSERT_EQ(ImportModule("/begin COMPU_METHOD A \"\" TAB_INTP \"%6.3\" \"\" COMPU_TAB_REF TA "
                         "/end COMPU_METHOD\n"
                         "/begin COMPU_TAB TA \"\" TAB_INTP 1 0 0 DEFAULT_VALUE_NUMERIC 0.1 "
                         "/end COMPU_TAB\n"
                         "/begin COMPU_METHOD B \"\" TAB_INTP \"%6.3\" \"\" COMPU_TAB_REF TB "
                         "/end COMPU_METHOD\n"
                         "/begin COMPU_TAB TB \"\" TAB_INTP 1 0 0 DEFAULT_VALUE_NUMERIC -1e300 "
                         "/end COMPU_TAB\n"
                         "/begin COMPU_METHOD C \"\" TAB_INTP \"%6.3\" \"\" COMPU_TAB_REF TC "
                         "/end COMPU_METHOD\n"
                         "/begin COMPU_TAB TC \"\" TAB_INTP 1 0 0 /end COMPU_TAB\n"),
            1);
  // The numeric default is written as the shortest text that reads back exactly: 0.1 stays "0.1"
  // and -1e300 becomes "-1e+300". Without DEFAULT_VALUE_NUMERIC the property is not set.
  EXPECT_EQ(Text(Scaling("A"), "DefaultValue"), "0.1");
  EXPECT_EQ(Text(Scaling("B"), "DefaultValue"), "-1e+300");
  EXPECT_FALSE(Has(Scaling("C"), "DefaultValue"));
}

TEST_F(ScalingsTest, TableBasedScalingsWithoutAUsableTableAreDroppedAndDeleted) {
  ASSERT_EQ(
      ImportModule("/begin COMPU_METHOD NoRef \"\" TAB_INTP \"%6.3\" \"\" /end COMPU_METHOD\n"
                   "/begin COMPU_METHOD Empty \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF EV "
                   "/end COMPU_METHOD\n"
                   "/begin COMPU_VTAB EV \"\" TAB_VERB 0 /end COMPU_VTAB\n"
                   "/begin COMPU_METHOD EmptyRange \"\" TAB_VERB \"%6.3\" \"\" "
                   "COMPU_TAB_REF ER /end COMPU_METHOD\n"
                   "/begin COMPU_VTAB_RANGE ER \"\" 0 /end COMPU_VTAB_RANGE\n"
                   "/begin COMPU_METHOD Good \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF G "
                   "/end COMPU_METHOD\n"
                   "/begin COMPU_VTAB G \"\" TAB_VERB 1 7 \"seven\" /end COMPU_VTAB\n"
                   "/begin COMPU_METHOD Rat \"\" RAT_FUNC \"%6.3\" \"\" COMPU_TAB_REF Nowhere "
                   "/end COMPU_METHOD\n"),
      1);
  // The empty COMPU_VTAB is skipped silently; the empty range is reported and
  // the import goes on.
  EXPECT_THAT(Messages(8474), ElementsAre(Msg{3, 8474, "COMPU_VTAB_RANGE", "ER"}));
  // A missing reference and the empty tables each drop their method with 8473, naming the method
  // and the table, or "" when there is no reference. RAT_FUNC is not table based, so its dangling
  // reference keeps it.
  EXPECT_THAT(Messages(8473), ElementsAre(Msg{3, 8473, "NoRef", ""}, Msg{3, 8473, "Empty", "EV"},
                                          Msg{3, 8473, "EmptyRange", "ER"}));
  // NO_COMPU_METHOD is listed first, and only the usable methods follow.
  EXPECT_THAT(ScalingNames(), ElementsAre("NO_COMPU_METHOD", "Good", "Rat"));
  // The dump must hold no "_###_" text, which shows that the dropped scalings left no objects
  // behind.
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  EXPECT_THAT(Strings(Scaling("Good"), "ConversionStrings"), ElementsAre("seven"));
}

TEST_F(ScalingsTest, OfSeveralTablesOfOneNameTheLastWinsAndTheEarlierIsReported) {
  ASSERT_EQ(ImportModule("/begin COMPU_VTAB_RANGE X \"\" 1 0 10 \"range\" /end COMPU_VTAB_RANGE\n"
                         "/begin COMPU_METHOD V \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF X "
                         "/end COMPU_METHOD\n"
                         "/begin COMPU_VTAB X \"\" TAB_VERB 2 0 \"a\" 1 \"b\" /end COMPU_VTAB\n"),
            1);
  EXPECT_THAT(
      Messages(8421),
      ElementsAre(Msg{3, 8421, "COMPU_VTAB 'X': keyword 'COMPU_VTAB_RANGE -> defined before'",
                      "The earlier table of this name is ignored."}));
  const DDHandle v = Scaling("V");
  // The later COMPU_VTAB replaces the earlier range of the same name, so V gets the verbal type 4
  // and its two entries.
  EXPECT_EQ(Int32(v, "ConversionType"), 4);  // not the range's 7
  EXPECT_THAT(Array(v, "ConversionTable"), ElementsAre(2, 1, 0, 1));
  EXPECT_THAT(Strings(v, "ConversionStrings"), ElementsAre("a", "b"));
}

TEST_F(ScalingsTest, AModuleSeesOnlyItsOwnTables) {
  ASSERT_EQ(ImportText("ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n"
                       "/begin MODULE Engine \"\"\n"
                       "/begin COMPU_METHOD V \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF X "
                       "/end COMPU_METHOD\n/end MODULE\n"
                       "/begin MODULE Gearbox \"\"\n"
                       "/begin COMPU_METHOD V \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF X "
                       "/end COMPU_METHOD\n"
                       "/begin COMPU_VTAB X \"\" TAB_VERB 1 0 \"zero\" /end COMPU_VTAB\n"
                       "/end MODULE\n/end PROJECT\n"),
            1);
  // X exists only in Gearbox, so Engine's V finds no table and is dropped with 8473, while
  // Gearbox's V keeps its text.
  EXPECT_THAT(Messages(8473), ElementsAre(Msg{3, 8473, "V", "X"}));
  EXPECT_THAT(ScalingNames("Engine"), ElementsAre("NO_COMPU_METHOD"));
  EXPECT_THAT(Strings(Scaling("V", "Gearbox"), "ConversionStrings"), ElementsAre("zero"));
}

TEST_F(ScalingsTest, LongRangeTextsAreKeptWhole) {
  std::string text;
  while (text.size() < 300) text += "\xC3\xA4";  // a-umlaut, two bytes each
  ASSERT_EQ(ImportModule("/begin COMPU_METHOD V \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF R "
                         "/end COMPU_METHOD\n"
                         "/begin COMPU_VTAB_RANGE R \"\" 1 0 1 \"" +
                         text + "\" /end COMPU_VTAB_RANGE\n"),
            1);
  EXPECT_THAT(Strings(Scaling("V"), "ConversionStrings"), ElementsAre(text));
}

}  // namespace
}  // namespace scaltest
