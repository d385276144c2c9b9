// Copies, ownership and lifetime: what a reader hands over is copied whole,
// copies are deep, self-assignment and reuse after FreeAllocatedMembers are
// safe, pointers into the source list survive its growth. Run under ASan.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_dump.h"
#include "model_dump.h"
#include "ifdata/ifdata_nux.h"

namespace {

// Fills a model the way the structured readers do: every section built on
// the heap, handed over, and destroyed at once.
void FillLikeAReader(QVCIFDataCCP& model, const char* name) {
  // Each section is built in a unique_ptr and destroyed right after it is handed over. Anything
  // the model kept by pointer instead of copying would then dangle, which ASan reports as a use
  // after free.
  auto qp = std::make_unique<QVCIFDataCCPQPBlob>();
  qp->SetDAQListNo(4);
  qp->AddRASTER(7);
  auto source = std::make_unique<QVCIFDataCCPSource>();
  // The name is made long enough to need a heap buffer inside std::string, so a shallow copy would
  // point into freed memory.
  std::string text = std::string(name) + " with a name too long for any small-string buffer";
  source->SetDAQListName(text.c_str());
  // The QP_BLOB is attached before the source is added, and both are destroyed afterwards, so
  // AddSource has to carry the nested blob along in its copy.
  source->SetQP_BLOB(qp.get());
  qp.reset();
  ASSERT_EQ(model.AddSource(source.get()), 0);
  source.reset();

  auto can = std::make_unique<QVCIFDataCCPCanParam>();
  can->SetQuartzFreqECU(8000);
  auto page = std::make_unique<QVCIFDataCCPDefinedPages>();
  page->SetMemPageName("a page name long enough to live on the heap, not in the string");
  auto tp = std::make_unique<QVCIFDataCCPTPBlob>();
  // The TP_BLOB gets three kinds of nested content: a single section (CAN_PARAM), a list element
  // (DEFINED_PAGES) and a plain value list (optional commands).
  tp->SetCanParam(can.get());
  tp->AddDefinedPages(page.get());
  tp->AddOptionalCmd(0x22);
  can.reset();
  page.reset();
  ASSERT_EQ(model.SetTPBlob(tp.get()), 0);
  tp.reset();
}

// With every handed-over object gone, the model still returns RASTER 7, the 8000 quartz frequency
// and the long page name.
TEST(OwnershipTest, HandedSectionsAreCopiedWhole) {
  QVCIFDataCCP model;
  FillLikeAReader(model, "first");
  const QVCIFDataCCPSource* source = model.GetSourceByIdx(0);
  ASSERT_NE(source->GetQP_BLOB(), nullptr);
  EXPECT_EQ(source->GetQP_BLOB()->GetRASTERs(), std::vector<std::uint8_t>{7});
  const QVCIFDataCCPTPBlob* tp = model.GetTPBlob();
  EXPECT_EQ(tp->GetCanParam()->GetQuartzFreqECU(), 8000u);
  EXPECT_STREQ(tp->GetDefinedPagesByIdx(0)->GetMemPageName(),
               "a page name long enough to live on the heap, not in the string");
}

// Tests the copy constructor, and copy assignment over a model that is already filled. Different
// section pointers show that each copy allocated its own sections.
TEST(OwnershipTest, CopiesAreDeepAndIndependent) {
  QVCIFDataCCP original;
  original.SetIFDataDescriptor("ASAP1B_CCP", "ADDRESS_MAPPING");
  FillLikeAReader(original, "first");
  const std::string text = Dump(original);

  QVCIFDataCCP copy(original);
  QVCIFDataCCP assigned;
  FillLikeAReader(assigned, "other");
  assigned = original;
  EXPECT_NE(copy.GetSourceByIdx(0), original.GetSourceByIdx(0));
  EXPECT_NE(copy.GetTPBlob()->GetCanParam(), original.GetTPBlob()->GetCanParam());

  // Refilling the original and then freeing it does not affect either copy: both still dump to the
  // text taken before.
  FillLikeAReader(original, "second");
  original.FreeAllocatedMembers();
  EXPECT_EQ(Dump(copy), text);
  EXPECT_EQ(Dump(assigned), text);
  // The IF_DATA block string given to SetIFDataDescriptor is copied too.
  EXPECT_STREQ(copy.GetIFDataBlock(), "ADDRESS_MAPPING");

  // A section copied out of a model and changed leaves the model alone.
  QVCIFDataCCPTPBlob tp = *copy.GetTPBlob();
  // A TP_BLOB copied out of a model is independent: adding 0x99 to it leaves the model with its
  // single optional command, 0x22.
  tp.AddOptionalCmd(0x99);
  EXPECT_EQ(copy.GetTPBlob()->GetOptionalCmds().size(), 1u);
}

// Assigning a model to itself through an alias keeps its whole content, for CCP and for PLO. The
// PLO model also keeps its device name.
TEST(OwnershipTest, SelfAssignmentKeepsEverything) {
  QVCIFDataCCP model;
  FillLikeAReader(model, "self");
  const std::string text = Dump(model);
  QVCIFDataCCP& alias = model;
  model = alias;
  EXPECT_EQ(Dump(model), text);

  QVCIFDataPLO plo;
  ASSERT_EQ(plo.Parse_IF_DATA(nullptr, "/begin SOURCE \"s\" 1 2 3 /end SOURCE"), 0);
  const std::string plo_text = Dump(plo);
  QVCIFDataPLO& plo_alias = plo;
  plo = plo_alias;
  EXPECT_EQ(Dump(plo), plo_text);
  EXPECT_STREQ(plo.GetCurrentDeviceName(), "NUX_PLO1");
}

// Calling FreeAllocatedMembers twice in a row is harmless. It clears the sources and the TP_BLOB
// but keeps the IF_DATA name, so the model can be refilled. A VRA model also keeps device 0, so
// the next parse still works.
TEST(OwnershipTest, FreeAllocatedMembersLeavesAReusableModel) {
  QVCIFDataCCP model;
  model.SetIFDataDescriptor("ASAP1B_CCP", nullptr);
  FillLikeAReader(model, "before");
  model.FreeAllocatedMembers();
  model.FreeAllocatedMembers();
  EXPECT_EQ(model.GetNumberOfSources(), 0);
  EXPECT_EQ(model.GetTPBlob(), nullptr);
  EXPECT_STREQ(model.GetIFDataName(), "ASAP1B_CCP");
  FillLikeAReader(model, "after");
  EXPECT_EQ(model.GetNumberOfSources(), 1);

  QVCIFDataVRA vra;
  ASSERT_EQ(vra.Parse_IF_DATA(nullptr, "/begin SOURCE \"s\" 1 2 /end SOURCE"), 0);
  vra.FreeAllocatedMembers();
  EXPECT_EQ(vra.GetNumberOfSources(), 0);
  EXPECT_EQ(vra.GetCurrentDevice(), 0);
  ASSERT_EQ(vra.Parse_IF_DATA(nullptr, "/begin SOURCE \"t\" 1 2 /end SOURCE"), 0);
  EXPECT_STREQ(vra.GetSourceByIdx(0)->GetRasterName(), "t");
}

// Adding 5000 more sources to each model makes the lists grow many times. The pointer taken to the
// first source must stay valid and still read "first", so growth must not move sources already
// stored.
TEST(OwnershipTest, SourcePointersSurviveTheGrowthOfTheList) {
  QVCIFDataCCP ccp;
  QVCIFDataPLO plo;
  QVCIFDataCCPSource ccp_source;
  QVDDCIFDataNUXSource nux_source;
  ccp_source.SetDAQListName("first");
  nux_source.SetRasterName("first");
  ASSERT_EQ(ccp.AddSource(&ccp_source), 0);
  ASSERT_EQ(plo.AddSource(&nux_source), 0);
  const QVCIFDataCCPSource* ccp_first = ccp.GetSourceByIdx(0);
  const QVDDCIFDataNUXSource* nux_first = plo.GetSourceByIdx(0);
  ccp_source.SetDAQListName("later");
  nux_source.SetRasterName("later");
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(ccp.AddSource(&ccp_source), 0);
    ASSERT_EQ(plo.AddSource(&nux_source), 0);
  }
  // A parse into a PLO model that already holds sources appends to them: 1 + 5000 + 1 = 5002.
  ASSERT_EQ(plo.Parse_IF_DATA(nullptr, "/begin SOURCE \"parsed\" 1 2 3 /end SOURCE"), 0);
  EXPECT_EQ(ccp.GetSourceByIdx(0), ccp_first);
  EXPECT_STREQ(ccp_first->GetDAQListName(), "first");
  EXPECT_EQ(plo.GetSourceByIdx(0), nux_first);
  EXPECT_STREQ(nux_first->GetRasterName(), "first");
  EXPECT_EQ(plo.GetNumberOfSources(), 5002);
}

// Only one source exists, so 1 is one past the end. Every index here, negative, past the end or
// extreme, gives null from each indexed getter. The VRA model is empty, which covers lookups in an
// empty list.
TEST(OwnershipTest, BadIndexGivesNull) {
  QVCIFDataCCP ccp;
  FillLikeAReader(ccp, "one");
  QVCIFDataVRA vra;
  for (int index : {-1, 1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ccp.GetSourceByIdx(index), nullptr);
    EXPECT_EQ(ccp.GetRasterByIdx(index), nullptr);
    EXPECT_EQ(ccp.GetEventGroupByIdx(index), nullptr);
    EXPECT_EQ(ccp.GetAddressMappingByIdx(index), nullptr);
    EXPECT_EQ(ccp.GetTPBlob()->GetDefinedPagesByIdx(index), nullptr);
    EXPECT_EQ(vra.GetSourceByIdx(index), nullptr);
  }
}

// Each section setter or adder given null returns QVIFDataNullArgument and changes nothing; the
// dump comparison checks this.
TEST(OwnershipTest, NullArgumentsAreIgnored) {
  QVCIFDataCCP model;
  FillLikeAReader(model, "kept");
  const std::string text = Dump(model);
  EXPECT_EQ(model.SetTPBlob(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.AddSource(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.AddRaster(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.AddEventGroup(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.SetSeedKey(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.SetChecksum(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(model.AddAddressMapping(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(Dump(model), text);

  QVCIFDataCCPTPBlob tp;
  EXPECT_EQ(tp.SetCanParam(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(tp.SetCheckSumParam(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(tp.AddDefinedPages(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(tp.GetCanParam(), nullptr);
  QVCIFDataCCPSource source;
  EXPECT_EQ(source.SetQP_BLOB(nullptr), QVIFDataNullArgument);
  // Text setters work differently: null is taken as the empty text and the call returns 0.
  EXPECT_EQ(source.SetDAQListName(nullptr), 0);  // a null text is the empty text
  EXPECT_STREQ(source.GetDAQListName(), "");

  QVCIFDataPLO plo;
  QVCIFDataNUXTPBlob nux_tp;
  EXPECT_EQ(plo.AddSource(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(plo.SetTPBlob(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(nux_tp.SetQuorvelServices(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(nux_tp.SetCodeChk(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(nux_tp.SetPLOInternalDAQInfo(nullptr), QVIFDataNullArgument);
  EXPECT_EQ(plo.GetNumberOfSources(), 0);
}

// A derived class selecting its device as the NUX reader does.
class DeviceSelector : public QVDDCIFDataNUXBase {
 public:
  // Selects the device at construction, before any copy or parse.
  DeviceSelector(int device, const char* name) { SelectDevice(device, name); }
};

// The name is 30 'N's followed by two two-byte UTF-8 characters. It is stored shorter than
// kQVNUXDeviceNameSize, and the cut falls before the first multibyte character, not inside it,
// leaving exactly the 30 'N's.
TEST(OwnershipTest, DeviceNameIsBoundedAndNeverCutInsideACharacter) {
  std::string long_name(30, 'N');
  long_name += "\xC3\xA9\xC3\xA9";  // two two-byte characters across the bound
  DeviceSelector selector(1, long_name.c_str());
  std::string kept = selector.GetCurrentDeviceName();
  EXPECT_LT(kept.size(), static_cast<std::size_t>(kQVNUXDeviceNameSize));
  EXPECT_EQ(kept, std::string(30, 'N'));
  // Device 7 is rejected even with a valid name: the device stays -1 and the name empty.
  DeviceSelector none(7, "NUX_PLO1");
  EXPECT_EQ(none.GetCurrentDevice(), -1);
  EXPECT_STREQ(none.GetCurrentDeviceName(), "");
  // The shortened name is copied along with the object.
  DeviceSelector copy = selector;
  EXPECT_EQ(copy.GetCurrentDeviceName(), kept);
}

// SetPLOVarNUXConfigData and SetPLOQuorvelCmdService take references to locals that die at the end
// of the block, so the TP_BLOB must store copies. The 100-element list then has to survive
// SetTPBlob, a model copy, and the freeing of the original.
TEST(OwnershipTest, NuxSectionsHandedByReferenceAreCopied) {
  QVCIFDataNUXTPBlob tp;
  {
    QVCIFDataNUXVarNUXConfigData data;
    data.Version = 3;
    for (std::uint32_t v = 0; v < 100; ++v) data.AddVariableNUXCfgElement(v);
    QVCIFDataNUXQuorvelCmdService cmd;
    cmd.MailboxAddress = 0x40;
    ASSERT_EQ(tp.SetPLOVarNUXConfigData(data), 0);
    ASSERT_EQ(tp.SetPLOQuorvelCmdService(cmd), 0);
  }
  QVCIFDataPLO plo;
  ASSERT_EQ(plo.SetTPBlob(&tp), 0);
  QVCIFDataPLO copy(plo);
  plo.FreeAllocatedMembers();
  ASSERT_NE(copy.GetTPBlob(), nullptr);
  EXPECT_EQ(copy.GetTPBlob()->GetPLOVarNUXConfigData()->GetVariableNUXCfgElements().size(), 100u);
  EXPECT_EQ(copy.GetTPBlob()->GetPLOQuorvelCmdService()->MailboxAddress, 0x40u);
  // The copied PLO model keeps device 1.
  EXPECT_EQ(copy.GetCurrentDevice(), 1);
}

}  // namespace
