// The handler called directly with records built here: the registry and its
// lookup by name, the drop and deletion at module end, the clean-up between
// modules, and the out-of-memory paths (through the API heap's fault
// injection).
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "Handlers/compu_tabs.h"
#include "Handlers/module_objects.h"
#include "Handlers/scalings.h"
#include "qvddapi/qvddfault.h"
#include "scalings_fixture.h"
#include "src/handler_instances.h"
#include "src/run_state.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace scaltest {
namespace {

// Fixture that drives the scalings handler directly with records built in the test; every test
// starts with a subsystem "Engine" and an emptied handler.
class ScalingRegistry : public ScalingsTest {
 protected:
  // Creates subsystem "Engine" under the root and stores it in ModuleObjects as the parent for new
  // scalings. It then gives the handler a message stack, clears module data and resets the failure
  // flag, because these singletons live longer than one test.
  void SetUp() override {
    ScalingsTest::SetUp();
    DDStatus st = DD_OK;
    ModuleObjects().subsystem = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("Engine", &st, 0);
    ASSERT_EQ(st, DD_OK);
    Scalings().SetMessageStack(QVCDDMsgStack(nullptr));
    Scalings().ClearModuleData();
    RunState().failure = false;
  }
  // Clears the handler and the remembered module objects before the base fixture ends the test, so
  // the next test starts without this test's entries.
  void TearDown() override {
    Scalings().ClearModuleData();
    ModuleObjects().ForgetAll();
    RunState().failure = false;
    ScalingsTest::TearDown();
  }

  // Returns a zeroed COMPU_METHOD record; the name is copied with strcpy and must fit record.name,
  // while `table` is stored as the pointer itself.
  static Asap2CompuMethod Method(const char* name, std::int32_t type, const char* table = nullptr) {
    Asap2CompuMethod record{};
    std::strcpy(record.name, name);
    record.conversion_type = type;
    record.compu_tab_ref = table;
    return record;
  }
};

// The default scaling takes index 0, then A and T follow in call order; a null record adds nothing
// and still returns 0. Indexes outside 0..count-1 give null, and name lookup is case-sensitive and
// gives null for a null name.
TEST_F(ScalingRegistry, LookupGivesTheEntryOfANameUntilItIsDropped) {
  QVCASAP2Scalings& s = Scalings();
  s.AddDefaultScaling(ModuleObjects().subsystem);
  const Asap2CompuMethod a = Method("A", kAsap2RatFunc);
  const Asap2CompuMethod t = Method("T", kAsap2TabIntp, "Missing");
  EXPECT_EQ(s.OnCompuMethod(&a), 0);
  EXPECT_EQ(s.OnCompuMethod(&t), 0);
  EXPECT_EQ(s.OnCompuMethod(nullptr), 0);

  ASSERT_EQ(s.GetScalingCount(), 3);
  EXPECT_STREQ(s.GetScaling(0)->Name(), "NO_COMPU_METHOD");
  EXPECT_EQ(s.GetScaling(3), nullptr);
  EXPECT_EQ(s.GetScaling(-1), nullptr);
  EXPECT_EQ(s.FindScaling("A"), s.GetScaling(1));
  EXPECT_EQ(s.FindScaling("A")->Handle(), Scaling("A"));
  EXPECT_EQ(s.FindScaling("a"), nullptr);
  EXPECT_EQ(s.FindScaling(nullptr), nullptr);
  EXPECT_STREQ(s.GetScaling(2)->CompuTabRef(), "Missing");

  // T's COMPU_TAB_REF "Missing" names no table, so WriteConversionTables drops it: the entry keeps
  // index 2 and its handle but is renamed "T_###_", and the handle is queued for deletion.
  const DDHandle dropped = s.GetScaling(2)->Handle();
  EXPECT_EQ(s.WriteConversionTables(), 0);
  EXPECT_EQ(s.FindScaling("T"), nullptr);
  EXPECT_EQ(s.FindScaling("T_###_"), s.GetScaling(2));
  EXPECT_EQ(Scaling("T_###_"), dropped);
  EXPECT_THAT(s.ScalingDeletionList(), ElementsAre(dropped));

  // Removes the queued object from the dictionary and empties the queue, so the second call
  // deletes nothing; only the default and A remain.
  s.DeleteMarked();
  EXPECT_EQ(Scaling("T_###_"), kDDNoHandle);
  EXPECT_THAT(s.ScalingDeletionList(), IsEmpty());
  s.DeleteMarked();  // nothing is deleted twice
  EXPECT_THAT(ScalingNames(), ElementsAre("NO_COMPU_METHOD", "A"));
}

// ClearModuleData forgets the handler's scalings, the compu-tab registry and the deletion queue
// without deleting anything from the dictionary, so the later DeleteMarked leaves the scheduled
// default scaling in place.
TEST_F(ScalingRegistry, ClearModuleDataForgetsScalingsTablesAndDeletions) {
  QVCASAP2Scalings& s = Scalings();
  s.AddDefaultScaling(ModuleObjects().subsystem);
  Asap2TabPair pair = {1, 2, nullptr};
  Asap2CompuTab tab{};
  std::strcpy(tab.name, "T");
  tab.number_value_pairs = 1;
  tab.first_pair = &pair;
  EXPECT_EQ(s.OnCompuTab(&tab), 0);
  ASSERT_EQ(CompuTabs().GetTableCount(), 1);
  EXPECT_EQ(CompuTabs().FindTable("T"), CompuTabs().GetTable(0));
  s.ScheduleDeletion(Scaling("NO_COMPU_METHOD"));

  s.ClearModuleData();
  EXPECT_EQ(s.GetScalingCount(), 0);
  EXPECT_EQ(s.FindScaling("NO_COMPU_METHOD"), nullptr);
  EXPECT_EQ(CompuTabs().GetTableCount(), 0);
  EXPECT_EQ(CompuTabs().FindTable("T"), nullptr);
  s.DeleteMarked();
  EXPECT_NE(Scaling("NO_COMPU_METHOD"), kDDNoHandle);  // an earlier module's scaling stays
}

// Conversion type 5 is refused: AddCompuMethod returns 1, reports 8472 with the name and
// "ConversionType", and removes the object it had created, so no entry and no dictionary object
// remain.
TEST_F(ScalingRegistry, AnUnknownConversionCodeDeletesTheNewScaling) {
  const Asap2CompuMethod bad = Method("Bad", 5);
  EXPECT_EQ(Scalings().AddCompuMethod(bad, ModuleObjects().subsystem), 1);
  EXPECT_THAT(Messages(8472), ElementsAre(Msg{3, 8472, "Bad", "ConversionType"}));
  EXPECT_EQ(Scaling("Bad"), kDDNoHandle);
  EXPECT_EQ(Scalings().GetScalingCount(), 0);
}

// Makes the first and then the second heap allocation of OnCompuMethod fail. The callback still
// returns 0, so the parse goes on, reports 8427 with the method name, and keeps no entry, but the
// dictionary object stays.
TEST_F(ScalingRegistry, AnEntryWithoutMemoryIsReportedAndTheScalingLeftUnreferenced) {
  for (std::uint32_t nth : {1u, 2u}) {  // the name, then the COMPU_TAB_REF
    SCOPED_TRACE(nth);
    Scalings().ClearModuleData();
    QvDDClearMessages();
    // Each round uses its own name because the object of the previous round is still in the
    // dictionary.
    const Asap2CompuMethod t = Method(nth == 1 ? "T1" : "T2", kAsap2TabIntp, "Tab");
    // Makes the nth DDAPIHeapCalloc call fail with DD_ERR_OUT_OF_MEMORY; QvDDFaultsFired then
    // proves that exactly that one fault was hit.
    QvDDFaultInject("DDAPIHeapCalloc", nth, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Scalings().OnCompuMethod(&t), 0);
    EXPECT_EQ(QvDDFaultsFired(), 1u);
    QvDDFaultClear();
    EXPECT_THAT(Messages(8427), ElementsAre(Msg{3, 8427, t.name, ""}));
    EXPECT_EQ(Scalings().GetScalingCount(), 0);
    EXPECT_NE(Scaling(t.name), kDDNoHandle);
  }
}

// Every allocation of a table, in turn, fails: the table is not recorded,
// the callback stops the parser and the import is marked failed.
TEST_F(ScalingRegistry, ATableWithoutMemoryIsReportedAndFailsTheImport) {
  Asap2DefaultValue text_default = {"dflt", nullptr};
  Asap2TabPair pair2 = {2, 20, nullptr};
  Asap2TabPair pair1 = {1, 10, &pair2};
  Asap2CompuTab tab{};
  std::strcpy(tab.name, "T");
  tab.number_value_pairs = 2;
  tab.first_pair = &pair1;
  tab.default_value = &text_default;
  Asap2VtabPair vpair2 = {2, "two", nullptr};
  Asap2VtabPair vpair1 = {1, "one", &vpair2};
  Asap2CompuTab vtab{};
  std::strcpy(vtab.name, "V");
  vtab.number_value_pairs = 2;
  vtab.default_value = &text_default;
  vtab.first_pair = &vpair1;
  const double number = 3;
  Asap2DefaultValue numeric_default = {nullptr, &number};
  Asap2VtabRangeTriple triple = {0, 1, "range", nullptr};
  Asap2CompuVtabRange range = {"R", "", 1, &numeric_default, &triple};

  const struct {
    const char* keyword;
    std::function<int()> call;
  } kinds[] = {
      {"COMPU_TAB", [&] { return Scalings().OnCompuTab(&tab); }},
      {"COMPU_VTAB", [&] { return Scalings().OnCompuVtab(&vtab); }},
      {"COMPU_VTAB_RANGE", [&] { return Scalings().OnCompuVtabRange(&range); }},
  };
  // For each kind, allocation 1, 2, … fails in turn. Every failing run must return 1, mark the
  // import failed, record no table and report one 8474 naming the keyword. The first run whose nth
  // allocation is never reached must succeed with one table and ends the loop.
  for (const auto& kind : kinds) {
    std::uint32_t nth = 1;
    for (;; ++nth) {
      SCOPED_TRACE(::testing::Message() << kind.keyword << " allocation " << nth);
      // Resets the module data, messages and failure flag so each round counts only its own
      // results.
      Scalings().ClearModuleData();
      QvDDClearMessages();
      RunState().failure = false;
      QvDDFaultInject("DDAPIHeapCalloc", nth, DD_ERR_OUT_OF_MEMORY);
      const int result = kind.call();
      const bool fired = QvDDFaultsFired() > 0;
      QvDDFaultClear();
      if (!fired) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(CompuTabs().GetTableCount(), 1);
        break;
      }
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(RunState().failure);
      EXPECT_EQ(CompuTabs().GetTableCount(), 0);
      EXPECT_EQ(Messages(8474).size(), 1u);
      EXPECT_EQ(Messages(8474).at(0).text1, kind.keyword);
    }
    // nth is the first allocation number not reached, so nth >= 4 means at least three allocations
    // were made to fail.
    EXPECT_GE(nth, 4u) << kind.keyword;  // values, name, default and texts each allocate
  }
  // Null records are ignored and return 0, so the parse is not stopped.
  EXPECT_EQ(Scalings().OnCompuTab(nullptr), 0);
  EXPECT_EQ(Scalings().OnCompuVtab(nullptr), 0);
  EXPECT_EQ(Scalings().OnCompuVtabRange(nullptr), 0);
}

}  // namespace
}  // namespace scaltest
