// The IF_DATA callback and the memory segment storage with records built in
// the test: XCP with its A2ML sections and blob chunks, models with and
// without blob or A2ML tree, texts that do not parse, and the failures of
// each storage step.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "Handlers/module_objects.h"
#include "Handlers/segment_if_data.h"
#include "project_module_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "src/handler_instances.h"
#include "src/keyword_callbacks.h"
#include "src/parser_library.h"
#include "src/project_module_callbacks.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace pmtest {
namespace {

// A CCP IF_DATA text with one TP_BLOB and one ADDRESS_MAPPING. The tests read "0x7E8" and "0x9000"
// back from the stored model, so those values must stay in their places.
const char kCcpText[] =
    "/begin IF_DATA ASAP1B_CCP\n"
    "  /begin TP_BLOB 0x201 0x202 0x7E8 0x7EA 0x1 2 /end TP_BLOB\n"
    "  ADDRESS_MAPPING 0x1000 0x9000 0x200\n"
    "/end IF_DATA";

// Blob chunks over texts owned by the test.
struct Blob {
  // The chunks point into the buffers held by parts. The strings must therefore stay in place for
  // as long as any record uses the chunks.
  std::vector<std::string> parts;
  std::vector<Asap2BlobChunk> chunks;
  // Each chunk takes its part's size and bytes and links to the following chunk. The last chunk's
  // next is null, so three texts give a chain of three chunks.
  explicit Blob(std::vector<std::string> texts) : parts(std::move(texts)) {
    chunks.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      chunks[i].size = static_cast<std::uint32_t>(parts[i].size());
      chunks[i].bytes = reinterpret_cast<const std::uint8_t*>(parts[i].data());
      chunks[i].next = i + 1 < parts.size() ? &chunks[i + 1] : nullptr;
    }
  }
  // An empty Blob has no first chunk, and Record turns it into a record without a blob.
  const Asap2BlobChunk* first() const { return chunks.empty() ? nullptr : &chunks[0]; }
};

// Returns the record by value. It points at the blob's chunks and at next, so both must outlive
// it. Lists are built last to first, because each record takes the one already built as its next.
Asap2IfData Record(const char* name, const Blob* blob, const Asap2IfData* next = nullptr) {
  Asap2IfData record{};
  record.name = name;
  record.blob = blob ? blob->first() : nullptr;
  record.next = next;
  return record;
}

// A2ML tree IF_DATA { XCP { PROTOCOL_LAYER@17, <unnamed>, DAQ@-1, PROTOCOL_LAYER, Blob } }.
struct XcpTree {
  // These are XCP's children. The test expects the first PROTOCOL_LAYER (offset 17) and DAQ
  // (offset -1) to be stored. The unnamed child, the second PROTOCOL_LAYER and the child named
  // "Blob" must not be stored, and only the last two are reported as 8430.
  Asap2AmlNode xcp_children[5]{};
  Asap2AmlChildren xcp_holder{};
  Asap2AmlNode xcp{};
  Asap2AmlChildren if_data_holder{};
  Asap2AmlNode other{};
  Asap2AmlNode if_data{};
  XcpTree() {
    // The entry at index 1 has no name. It shows up neither among the stored children nor in the
    // messages.
    const char* names[] = {"PROTOCOL_LAYER", nullptr, "DAQ", "PROTOCOL_LAYER", "Blob"};
    const int offsets[] = {17, 40, -1, 99, 5};
    for (int i = 0; i < 5; ++i) {
      xcp_children[i].name = names[i];
      xcp_children[i].blob_offset = offsets[i];
      xcp_children[i].next = i < 4 ? &xcp_children[i + 1] : nullptr;
    }
    xcp_holder.first = xcp_children;
    xcp.name = "XCP";
    xcp.children = &xcp_holder;
    if_data_holder.first = &xcp;
    if_data.name = "IF_DATA";
    if_data.children = &if_data_holder;
    // "OTHER" heads the top-level list and links on to IF_DATA. The callback therefore has to walk
    // past a sibling before it reaches IF_DATA.
    other.name = "OTHER";
    other.next = &if_data;
  }
  const Asap2AmlNode* top() const { return &other; }
};

// get_aml_tree takes no arguments, so the tree is passed through this global. TreeOfTest returns
// whatever UseTree last set, or null.
const Asap2AmlNode* g_tree = nullptr;
const Asap2AmlNode* TreeOfTest() { return g_tree; }

class IfDataCallbackTest : public ProjectModuleTest {
 protected:
  // The run state and project record are cleared first. Then the project and the Engine module are
  // opened through the real callbacks, so the module objects exist before any IF_DATA arrives.
  // Messages are cleared last, so each test sees only its own.
  void SetUp() override {
    ProjectModuleTest::SetUp();
    RunState().include_list.clear();
    RunState().roll_back_list.clear();
    RunState().mode = 1;
    ProjectRecord().Clear();
    SetText(ProjectRecord().file_name, "if.a2l");
    Asap2Project project{};
    ASSERT_EQ(OnProject(&project), 0);
    Asap2Module module{};
    SetText(module.name, "Engine");
    ASSERT_EQ(OnModule(&module), 0);
    module_ = Child(kDDRootHandle, "Subsystems/Engine/Module");
    QvDDClearMessages();
  }
  void TearDown() override {
    // The library is detached and g_tree reset because the tree is a local of the test that has
    // just ended.
    SetCurrentParserLibrary(nullptr);
    g_tree = nullptr;
    ProjectModuleTest::TearDown();
  }
  // Must run before OnIfData for any record that needs the A2ML tree. Without it, a NUX_PLO1
  // record fails with 8414.
  void UseTree(const Asap2AmlNode* tree) {
    g_tree = tree;
    library_.get_aml_tree = TreeOfTest;
    SetCurrentParserLibrary(&library_);
  }
  // The module's IF_DATA objects, in order.
  std::vector<DDHandle> IfDataObjects() const {
    std::vector<DDHandle> found;
    const QVCDDObject module(module_);
    // Only children of kind IFData are collected, so other module children do not count in the
    // order.
    for (std::uint32_t i = 0; i < module.GetNumOfChildren(); ++i)
      if (module.GetChildbyIdx(i).GetKind() == DDKind::IFData)
        found.push_back(module.GetChildbyIdx(i).GetHandle());
    return found;
  }
  // Reads the index-th byte vector under "Data" in the object's Blob child. Any read that does not
  // return DD_OK gives "<absent>", which lets a test find where the stored chain ends.
  static std::string Data(DDHandle if_data, std::uint32_t index) {
    std::uint8_t* bytes = nullptr;
    std::uint32_t count = 0;
    if (QVCDDObject(Child(if_data, "Blob")).ReadUInt8VectorFromDDK("Data", &bytes, &count, index) !=
        DD_OK)
      return "<absent>";
    // The bytes are copied by count rather than up to a zero, so an empty chunk reads back as "".
    // The DDAPI heap buffer is freed afterwards.
    std::string text(reinterpret_cast<char*>(bytes), count);
    DDAPIHeapFree(bytes);
    return text;
  }

  A2LParserLibrary library_;
  DDHandle module_ = kDDNoHandle;
};

TEST_F(IfDataCallbackTest, XcpKeepsItsChunksAndNamedSectionsFirstOneWins) {
  XcpTree tree;
  UseTree(tree.top());
  // Three chunks, the middle one empty with null bytes. It must still be stored as an empty entry
  // at index 1, and index 3 must stay absent.
  Blob blob({"/begin IF_DATA XCP", "", " /end IF_DATA"});
  blob.chunks[1].bytes = nullptr;  // an empty chunk without bytes
  const Asap2IfData record = Record("XCP", &blob);
  ASSERT_EQ(OnIfData(&record), 0);
  const std::vector<DDHandle> objects = IfDataObjects();
  ASSERT_EQ(objects.size(), 1u);
  const DDHandle xcp = objects[0];
  EXPECT_EQ(Text(xcp, "ContentType"), "XCP");
  EXPECT_EQ(Data(xcp, 0), "/begin IF_DATA XCP");
  EXPECT_EQ(Data(xcp, 1), "");
  EXPECT_EQ(Data(xcp, 2), " /end IF_DATA");
  EXPECT_EQ(Data(xcp, 3), "<absent>");
  // "Blob" comes first, then the named sections in tree order, keeping only the first of each
  // name.
  EXPECT_THAT(ChildNames(xcp), ElementsAre("Blob", "PROTOCOL_LAYER", "DAQ"));
  EXPECT_EQ(Text(Child(xcp, "PROTOCOL_LAYER"), "BlobOffset"), "17");
  EXPECT_EQ(Text(Child(xcp, "DAQ"), "BlobOffset"), "-1");
  // The second PROTOCOL_LAYER and "Blob" are skipped and noted.
  EXPECT_THAT(Messages(),
              ElementsAre(Msg{2, 8430, "XCP", "PROTOCOL_LAYER"}, Msg{2, 8430, "XCP", "Blob"}));
}

TEST_F(IfDataCallbackTest, NullRecordAndFragmentOutsideAModuleStoreNothing) {
  // A null record is accepted with status 0 and no message.
  EXPECT_EQ(OnIfData(nullptr), 0);
  Blob blob({kCcpText});
  const Asap2IfData record = Record("ASAP1B_CCP", &blob);
  // Once the module is forgotten, a record is dropped silently, still with status 0.
  ModuleObjects().ForgetModule();
  EXPECT_EQ(OnIfData(&record), 0);
  EXPECT_TRUE(IfDataObjects().empty());
  EXPECT_TRUE(Messages().empty());
}

// A model record without blob (selective IF_DATA) and a CCP text that does
// not parse are kept as blob objects; the import goes on.
TEST_F(IfDataCallbackTest, ModelRecordsWithoutBlobOrWithBadTextBecomeBlobObjects) {
  Blob bad({"/begin IF_DATA ASAP1B_CCP /begin TP_BLOB oops /end TP_BLOB /end IF_DATA"});
  const Asap2IfData nux = Record("NUX_PLO1", nullptr);
  const Asap2IfData ccp_bad = Record("ASAP1B_CCP", &bad, &nux);
  // The list runs from ccp (no blob) to ccp_bad to nux, and the objects come back in that order.
  // The CCP without a blob still gets a Blob child with no Data. Only the text that does not parse
  // gives the type 3 message 8414.
  const Asap2IfData ccp = Record("ASAP1B_CCP", nullptr, &ccp_bad);
  ASSERT_EQ(OnIfData(&ccp), 0);
  const std::vector<DDHandle> objects = IfDataObjects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(Text(objects[0], "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(Data(objects[0], 0), "<absent>");
  EXPECT_NE(Child(objects[0], "Blob"), kDDNoHandle);
  EXPECT_EQ(Data(objects[1], 0), bad.parts[0]);
  EXPECT_EQ(Text(objects[2], "ContentType"), "NUX_PLO1");
  EXPECT_THAT(Messages(), ElementsAre(Msg{3, 8414, "ASAP1B_CCP", ""}));
}

TEST_F(IfDataCallbackTest, CcpModelIsParsedFromTheFirstChunkWithoutATrailingZero) {
  // The chunk's bytes run on past its size: only `size` bytes are the text.
  std::string bytes = std::string(kCcpText) + "/begin RASTER";
  Blob blob({bytes});
  // The size stops before the extra text. A parse that ran on to a terminating zero would also
  // meet "/begin RASTER".
  blob.chunks[0].size = static_cast<std::uint32_t>(std::strlen(kCcpText));
  const Asap2IfData record = Record("ASAP1B_CCP", &blob);
  ASSERT_EQ(OnIfData(&record), 0);
  const std::vector<DDHandle> objects = IfDataObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(Text(objects[0], "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(Text(Child(objects[0], "TP_Blob"), "CANMessIDMaster"), "0x7E8");
  // A parsed model is stored without the raw Blob child.
  EXPECT_EQ(Child(objects[0], "Blob"), kDDNoHandle);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(IfDataCallbackTest, NuxWithoutA2mlTreeFailsTheCallback) {
  Blob blob({"/begin IF_DATA NUX_PLO1 /end IF_DATA"});
  const Asap2IfData record = Record("NUX_PLO1", &blob);
  // With no A2ML tree installed, a NUX_PLO1 record fails the callback (1), stores nothing and
  // reports type 1 message 8414.
  EXPECT_EQ(OnIfData(&record), 1);
  EXPECT_TRUE(IfDataObjects().empty());
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8414, "NUX_PLO1", ""}));
}

TEST_F(IfDataCallbackTest, ModelWriteFailureFailsTheCallbackAndLeavesNothing) {
  Blob blob({kCcpText});
  const Asap2IfData record = Record("ASAP1B_CCP", &blob);
  // The second AddSection call fails. The expected 8410 message names MODULE and mentions
  // ADDRESS_MAPPING, and the half-made object is removed.
  QvDDFaultInject("AddSection", 2, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(OnIfData(&record), 1);
  EXPECT_TRUE(IfDataObjects().empty());
  const std::vector<Msg> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, 8410);
  EXPECT_EQ(messages[0].text1, "MODULE");
  EXPECT_THAT(messages[0].text2, ::testing::HasSubstr("ADDRESS_MAPPING"));
}

// Blob storage failures: the half-made object goes, no XCP offsets are
// written, each failed record is reported and the list goes on.
TEST_F(IfDataCallbackTest, FailedBlobStorageIsReportedPerRecordAndGoesOn) {
  XcpTree tree;
  UseTree(tree.top());
  Blob blob({"x"});
  const Asap2IfData other = Record("KWP", &blob);
  const Asap2IfData xcp = Record("XCP", &blob, &other);
  const Asap2IfData first = Record("ETK", &blob, &xcp);
  // Set so that the ETK and XCP blob writes fail and the KWP write succeeds, as the expected 8555
  // messages for ETK and XCP show.
  QvDDFaultInject("WriteUInt8Vector2DDK", 1, DD_ERR_OUT_OF_MEMORY, 2);
  EXPECT_EQ(OnIfData(&first), 0);
  // The XCP offsets are never written once the blob write has failed.
  EXPECT_EQ(QvDDFaultCalls("AddUserData"), 0u);
  const std::vector<DDHandle> objects = IfDataObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(Text(objects[0], "ContentType"), "KWP");
  EXPECT_THAT(Messages(), ElementsAre(Msg{3, 8555, "ETK", ""}, Msg{3, 8555, "XCP", ""}));
}

TEST_F(IfDataCallbackTest, FailedXcpOffsetsDeleteTheObjectAndEndTheList) {
  XcpTree tree;
  UseTree(tree.top());
  Blob blob({"x"});
  const Asap2IfData after = Record("KWP", &blob);
  const Asap2IfData xcp = Record("XCP", &blob, &after);
  // In each case the second call of the operation fails. Both cases give 8552 (type 1) followed by
  // 8554, the XCP object is deleted, and the list stops before KWP.
  const struct {
    const char* op;
    Msg last;
  } kCases[] = {
      {"WriteString2DDK", Msg{3, 8554, "IF_DATA", "XCP"}},
      {"AddUserData", Msg{3, 8554, "IF_DATA", "XCP"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.op);
    QvDDClearMessages();
    QvDDFaultInject(c.op, 2, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(OnIfData(&xcp), 0);
    // Clearing the fault here, and the messages at the top of the loop, keeps the second case free
    // of the first one's state.
    QvDDFaultClear();
    EXPECT_TRUE(IfDataObjects().empty());  // the list ended: KWP not stored
    EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8552, "IF_DATA", "XCP"}, c.last));
  }
  // The deletion fails too: 8555.
  QvDDClearMessages();
  QvDDFaultInject("AddUserData", 1, DD_ERR_OUT_OF_MEMORY);
  // When the deletion after a failed AddUserData fails as well, 8555 takes the place of 8554.
  QvDDFaultInject("Delete", 1, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(OnIfData(&xcp), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8552, "IF_DATA", "XCP"}, Msg{3, 8555, "XCP", ""}));
}

TEST_F(IfDataCallbackTest, FindIFDataByContentTypeTakesTheFirstReadableMatch) {
  DDStatus st = DD_OK;
  QVCDDModule module(module_);
  // Added without a content type. The search has to pass over it rather than stop there.
  QVCDDIFData no_type = module.AddIF_DATA(&st);
  QVCDDIFData first = module.AddIF_DATA(&st);
  ASSERT_EQ(first.SetContentType("XCP"), DD_OK);
  QVCDDIFData second = module.AddIF_DATA(&st);
  ASSERT_EQ(second.SetContentType("XCP"), DD_OK);
  QVCDDIFData found;
  EXPECT_EQ(ParserHelper().FindIFDataByContentType("XCP", module, found), 1);
  EXPECT_EQ(found.GetHandle(), first.GetHandle());
  // Lowercase "xcp" matches nothing, so the comparison is case-sensitive, and a miss leaves found
  // invalid.
  EXPECT_EQ(ParserHelper().FindIFDataByContentType("xcp", module, found), 0);
  EXPECT_FALSE(found.IsValid());
  (void)no_type;
}

// Memory segment IF_DATA: CCP with ADDRESS_MAPPING as a model below the
// segment, other IF_DATA as blobs, and the failing second segment's label.
TEST_F(IfDataCallbackTest, SegmentsStoreCcpModelsAndNameTheFailingSegment) {
  DDStatus st = DD_OK;
  QVCDDBuild& build = ModuleObjects().build;
  ASSERT_TRUE(build.IsValid());
  QVCDDMemorySegment first = build.AddMemorySegment("seg1", &st, 0);
  QVCDDMemorySegment second = build.AddMemorySegment("seg2", &st, 0);
  Blob ccp_blob({kCcpText});
  Blob xcp_blob({"xcp"});
  const Asap2IfData xcp = Record("XCP", &xcp_blob);
  const Asap2IfData ccp = Record("ASAP1B_CCP", &ccp_blob, &xcp);
  QVCDDMsgStack& stack = PluginMessageStack();
  // The third argument is the segment's number, which shows up in the failure label
  // "MEMORY_SEGMENT (No.2)" when 2 is passed.
  ASSERT_EQ(StoreSegmentIFDataList(first, &ccp, 1, stack), 0);
  ASSERT_EQ(first.GetNumOfChildren(), 2u);
  const DDHandle model = first.GetChildbyIdx(0).GetHandle();
  EXPECT_EQ(Text(model, "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(Text(Child(model, "ADDRESS_MAPPING"), "DestinationAddress"), "0x9000");
  EXPECT_EQ(Text(first.GetChildbyIdx(1).GetHandle(), "ContentType"), "XCP");

  // With the first AddIF_DATA call failing, the call returns 1 and the second segment is left with
  // no children at all.
  QvDDFaultInject("AddIF_DATA", 1, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(StoreSegmentIFDataList(second, &ccp, 2, stack), 1);
  EXPECT_EQ(second.GetNumOfChildren(), 0u);
  const std::vector<Msg> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 1);
  EXPECT_EQ(messages[0].number, 8410);
  EXPECT_EQ(messages[0].text1, "MEMORY_SEGMENT (No.2)");
}

}  // namespace
}  // namespace pmtest
