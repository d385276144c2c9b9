// Properties the data dictionary refuses, through the real parser: a
// description, unit, table name or default value only warns (8471); any other
// property deletes the scaling while it is made and drops it at module end
// (8472); a scaling that cannot be made is reported (8430, 8550). The import
// goes on in every case.
#include <gmock/gmock.h>

#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "scalings_fixture.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace scaltest {
namespace {

// "F" carries every property a scaling can get while it is made; "V" gets a
// verbal range table with a default value at module end.
const char kModule[] =
    "/begin COMPU_METHOD F \"d\" FORM \"%6.3\" \"u\"\n"
    "  /begin FORMULA \"X1*2\" FORMULA_INV \"X1/2\" /end FORMULA COEFFS 0 1 0 0 0 2\n"
    "/end COMPU_METHOD\n"
    "/begin COMPU_METHOD V \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF R /end COMPU_METHOD\n"
    "/begin COMPU_VTAB_RANGE R \"\" 1 0 1 \"one\" DEFAULT_VALUE \"none\" /end COMPU_VTAB_RANGE\n"
    "/begin COMPU_METHOD Next \"\" TAB_VERB \"%6.3\" \"\" COMPU_TAB_REF R /end COMPU_METHOD\n";

TEST_F(ScalingsTest, ARefusedPropertyWarnsOrDropsTheScaling) {
  const struct {
    const char* op;
    const char* object;
    Msg message;
    bool kept;  // the scaling exists after the import
  } cases[] = {
      {"SetDescription", "F", {3, 8471, "F", "Description"}, true},
      {"SetUnit", "F", {3, 8471, "F", "Unit"}, true},
      {"SetConversionType", "F", {3, 8472, "F", "ConversionType"}, false},
      {"SetCoefficients", "F", {3, 8472, "F", "Coefficients"}, false},
      {"SetLSB", "F", {3, 8472, "F", "LSB"}, false},
      {"SetOffset", "F", {3, 8472, "F", "Offset"}, false},
      {"SetFormula", "F", {3, 8472, "F", "Formula"}, false},
      {"SetFormulaInv", "F", {3, 8472, "F", "FormulaInv"}, false},
      {"SetFormat", "F", {3, 8472, "F", "Format"}, false},
      {"Create", "F", {3, 8550, "Scaling object corresponding to COMPU_METHOD ", "F"}, false},
      {"Create",
       "NO_COMPU_METHOD",
       {3, 8550, "Scaling object corresponding to COMPU_METHOD ", "NO_COMPU_METHOD"},
       false},
      // At module end, on the scaling of a table.
      {"SetConversionStrings", "V", {3, 8472, "V", "ConversionStrings"}, false},
      {"SetConversionTable", "V", {3, 8472, "V", "ConversionTable"}, false},
      {"WriteString2DDK", "V", {3, 8471, "V", "TableName"}, true},
      {"SetDefaultValue", "V", {3, 8471, "V", "DefaultValue"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << c.object);
    EXPECT_EQ(a2ltest::ImportWithFaultOn(c.op, c.object, [&] { return ImportModule(kModule); }), 1);
    EXPECT_THAT(Messages(c.message.number), ElementsAre(c.message));
    EXPECT_EQ(Scaling(c.object) != kDDNoHandle, c.kept);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    // The failure of one scaling leaves the next one alone.
    EXPECT_EQ(Int32(Scaling("Next"), "ConversionType"), 7);
    EXPECT_THAT(Strings(Scaling("Next"), "ConversionStrings"), ElementsAre("one"));
  }
}

// Conversion type 7 is written at module end, after the types written when
// the scalings were made: NO_COMPU_METHOD (2 calls), F (2), V (1), Next (1).
TEST_F(ScalingsTest, ARefusedRangeTypeDropsTheScalingAtModuleEnd) {
  QvDDFaultInject("SetConversionType", 7, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(ImportModule(kModule), 1);
  EXPECT_EQ(QvDDFaultsFired(), 1u);
  EXPECT_THAT(Messages(8472), ElementsAre(Msg{3, 8472, "V", "ConversionType"}));
  EXPECT_EQ(Scaling("V"), kDDNoHandle);
  EXPECT_EQ(Int32(Scaling("Next"), "ConversionType"), 7);
}

}  // namespace
}  // namespace scaltest
