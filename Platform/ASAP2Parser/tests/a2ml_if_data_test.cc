// The A2ML tree of get_aml_tree, IF_DATA blob texts, A2ML blob offsets and the
// ASAP1B_CCP KP_BLOB/DP_BLOB slots.
#include <gtest/gtest.h>

#include <string>

#include "recorder.h"

namespace asap2_test {
namespace {

// Three top-level declarations (the Protocol_Layer struct, the Common_Parameters taggedstruct and
// the IF_DATA block), which is why the tree test counts three top nodes.
const char kA2ml[] = R"(/begin A2ML
  struct Protocol_Layer { uint; uint; };
  taggedstruct Common_Parameters {
    block "PROTOCOL_LAYER" struct Protocol_Layer;
    ("SEGMENT" uint)*;
    "DAQ" enum { "STATIC" = 0, "DYNAMIC" = 1 };
  };
  block "IF_DATA" taggedunion if_data {
    "XCP" struct {
      taggedstruct Common_Parameters;
      taggedstruct { block "XCP_ON_CAN" struct { uint; }; };
    };
    "ASAP1B_CCP" taggedstruct {
      "KP_BLOB" struct { uint; ulong; uint; };
      "DP_BLOB" struct { uint; ulong; };
    };
    "ARR" struct { uint[2][3]; (ulong)*; };
  };
/end A2ML)";

// Uses only PROTOCOL_LAYER and XCP_ON_CAN, so the other two tags of the XCP struct, SEGMENT and
// DAQ, get offset -1.
const char kXcp[] =
    "/begin IF_DATA XCP\n"
    "    /begin PROTOCOL_LAYER 1 2 /end PROTOCOL_LAYER\n"
    "    /begin XCP_ON_CAN 3 /end XCP_ON_CAN\n"
    "  /end IF_DATA";

// Puts the A2ML section ahead of the given module body inside one project and module.
std::string File(const std::string& module_body) {
  return std::string("ASAP2_VERSION 1 71\n/begin PROJECT P \"\" /begin MODULE M \"\"\n") + kA2ml +
         "\n" + module_body + "\n/end MODULE /end PROJECT\n";
}

// Returns the first direct child named `name`; a null node or a node without children gives null,
// so calls can be chained.
const Asap2AmlNode* Child(const Asap2AmlNode* n, const char* name) {
  for (const Asap2AmlNode* c = n && n->children ? n->children->first : nullptr; c; c = c->next)
    if (c->name && std::string(c->name) == name) return c;
  return nullptr;
}

// Walks the resolved tree: tagged members become named children, struct references are expanded,
// and arrays and repetition are recorded on the nodes.
TEST(A2mlTree, StructuresTagsEnumsArraysAndReferences) {
  ASSERT_EQ(ParseText(File("")), 0);
  EXPECT_NE(Rec().a2ml_text.find("block \"IF_DATA\""), std::string::npos);
  const Asap2AmlNode* top = get_aml_tree();
  ASSERT_NE(top, nullptr);
  int n = 0;
  const Asap2AmlNode* if_data = nullptr;
  for (const Asap2AmlNode* t = top; t; t = t->next, ++n)
    if (t->name && std::string(t->name) == "IF_DATA") if_data = t;
  EXPECT_EQ(n, 3);
  ASSERT_NE(if_data, nullptr);
  EXPECT_EQ(if_data->kind, kAsap2AmlBlock);
  ASSERT_NE(if_data->children, nullptr);
  EXPECT_EQ(if_data->children->kind, kAsap2AmlTaggedUnion);
  EXPECT_EQ(if_data->children->count, 3);

  // The struct of "XCP" lists the tags of its tagged members as its children.
  const Asap2AmlNode* xcp = Child(if_data, "XCP");
  ASSERT_NE(xcp, nullptr);
  ASSERT_NE(xcp->children, nullptr);
  // Four tags: PROTOCOL_LAYER, SEGMENT and DAQ come from Common_Parameters, and XCP_ON_CAN comes
  // from the inner taggedstruct.
  EXPECT_EQ(xcp->children->count, 4);
  const Asap2AmlNode* layer = Child(xcp, "PROTOCOL_LAYER");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->kind, kAsap2AmlBlock);
  ASSERT_NE(layer->children, nullptr);  // the reference to Protocol_Layer is resolved
  EXPECT_EQ(layer->children->count, 2);
  EXPECT_EQ(layer->children->first->data_type, 4);  // uint
  const Asap2AmlNode* segment = Child(xcp, "SEGMENT");
  ASSERT_NE(segment, nullptr);
  EXPECT_TRUE(segment->flags & kAsap2AmlRepeated);
  const Asap2AmlNode* daq = Child(xcp, "DAQ");
  ASSERT_NE(daq, nullptr);
  const Asap2AmlNode* dynamic = Child(daq, "DYNAMIC");
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(dynamic->kind, kAsap2AmlEnumerator);
  // The enumerator's value (DYNAMIC = 1) is read from array_size.
  EXPECT_EQ(dynamic->array_size, 1);
  EXPECT_NE(Child(xcp, "XCP_ON_CAN"), nullptr);

  const Asap2AmlNode* arr = Child(if_data, "ARR");
  ASSERT_NE(arr, nullptr);
  ASSERT_NE(arr->children, nullptr);
  const Asap2AmlNode* first = arr->children->first;
  // uint[2][3] is flattened into one element count, 2 * 3 = 6.
  EXPECT_EQ(first->array_size, 6);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->data_type, 5);  // ulong
  EXPECT_TRUE(first->next->flags & kAsap2AmlRepeated);
  // Cleanup drops the tree, so get_aml_tree returns null afterwards.
  asap2_cleanup();
  EXPECT_EQ(get_aml_tree(), nullptr);
}

// The unreadable "@@ junk" raises warning 112, but struct A before it still becomes the first top
// node.
TEST(A2mlTree, TextItCannotReadIsReportedAndTheRestKept) {
  ASSERT_EQ(
      ParseText(
          "/begin PROJECT P \"\" /begin MODULE M \"\"\n/begin A2ML struct A { uint; }; @@ junk ; "
          "/end A2ML /end MODULE /end PROJECT"),
      0);
  EXPECT_TRUE(Rec().HasWarning(112));
  ASSERT_NE(get_aml_tree(), nullptr);
  EXPECT_STREQ(get_aml_tree()->type_name, "A");
}

// The A2ML section pulls in a file through /include; its taggedstruct Common becomes the first top
// node, and the IF_DATA block after it can reach SEGMENT through XCP.
TEST(A2mlTree, IncludeInsideA2mlIsFollowed) {
  Rec().Install();
  WriteTemp("aml/xcp_part.aml", "taggedstruct Common { \"SEGMENT\" uint; };");
  std::string path =
      WriteTemp("aml_inc.a2l",
                "/begin PROJECT P \"\" /begin MODULE M \"\"\n/begin A2ML\n"
                "/include \"aml/xcp_part.aml\"\n"
                "block \"IF_DATA\" taggedunion { \"XCP\" struct { taggedstruct Common; }; };\n"
                "/end A2ML\n/end MODULE /end PROJECT");
  ASSERT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  EXPECT_FALSE(Rec().HasWarning(112));
  const Asap2AmlNode* top = get_aml_tree();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->next, nullptr);
  EXPECT_NE(Child(Child(top->next, "XCP"), "SEGMENT"), nullptr);
}

// The blob is the IF_DATA text exactly as written, and aml_offsets gives, for each tag of the XCP
// struct, its byte offset inside that blob, or -1 when it is absent.
TEST(IfData, ModuleBlobHoldsTheBlockTextAndA2mlOffsets) {
  ASSERT_EQ(ParseText(File(kXcp)), 0);
  ASSERT_EQ(Rec().blobs.size(), 1u);
  const std::string& blob = Rec().blobs[0];
  EXPECT_EQ(blob, kXcp);
  std::string expected =
      "PROTOCOL_LAYER=" + std::to_string(blob.find("/begin PROTOCOL_LAYER")) +
      " SEGMENT=-1 DAQ=-1 XCP_ON_CAN=" + std::to_string(blob.find("/begin XCP_ON_CAN"));
  EXPECT_EQ(Rec().aml_offsets, expected);
  EXPECT_FALSE(Rec().HasWarning(111));
}

TEST(IfData, OffsetsAlsoWithOldStyleA2mlWithoutBlock) {
  ASSERT_EQ(
      ParseText(
          "/begin PROJECT P \"\" /begin MODULE M \"\"\n"
          "/begin A2ML taggedunion if_data { \"XCP\" taggedstruct { \"A\" uint; \"B\" uint; }; }; "
          "/end A2ML\n/begin IF_DATA XCP B 2 /end IF_DATA\n/end MODULE /end PROJECT"),
      0);
  EXPECT_EQ(Rec().aml_offsets, "A=-1 B=19");  // "/begin IF_DATA XCP " is 19 bytes
}

// The slots show a uint as 2 and a ulong as 4 little-endian bytes: KP_BLOB 0 0x12345 1 gives 0000
// 45230100 0100. A measurement with only DP_BLOB leaves kp empty, and both IF_DATA records of the
// measurement stay in the list in file order.
TEST(IfData, CcpSlotsPackKpAndDpBlobsLittleEndian) {
  ASSERT_EQ(ParseText(File(
                "/begin CHARACTERISTIC c \"\" VALUE 0 RL 0 CM 0 1\n"
                "  /begin IF_DATA ASAP1B_CCP KP_BLOB 0 0x12345 1 DP_BLOB 1 0x2000 /end IF_DATA\n"
                "/end CHARACTERISTIC\n"
                "/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1\n"
                "  /begin IF_DATA ASAP1B_CCP DP_BLOB 2 0xA0000000 /end IF_DATA\n"
                "  /begin IF_DATA XCP /end IF_DATA\n"
                "/end MEASUREMENT")),
            0);
  ASSERT_EQ(Rec().ccp_slots.size(), 2u);
  EXPECT_EQ(Rec().ccp_slots[0], "kp=0000452301000100 dp=010000200000");
  EXPECT_EQ(Rec().ccp_slots[1], "kp= dp=0200000000a0");
  EXPECT_NE(Rec().dump.find("if_data=ASAP1B_CCP if_data=XCP"), std::string::npos);
}

// The block form keeps its slot: the word after "/end" is no new KP_BLOB.
TEST(IfData, CcpSlotsOfTheBlockForm) {
  // The same values in /begin ... /end form give the same slot as the plain form in the previous
  // test.
  ASSERT_EQ(ParseText(File("/begin CHARACTERISTIC c \"\" VALUE 0 RL 0 CM 0 1\n"
                           "  /begin IF_DATA ASAP1B_CCP /begin KP_BLOB 0 0x12345 1 /end KP_BLOB\n"
                           "    /begin DP_BLOB 1 0x2000 /end DP_BLOB /end IF_DATA\n"
                           "/end CHARACTERISTIC")),
            0);
  ASSERT_EQ(Rec().ccp_slots.size(), 1u);
  EXPECT_EQ(Rec().ccp_slots[0], "kp=0000452301000100 dp=010000200000");
}

// The older A2ML form of a repeated tagged member ends it with a ';' inside
// the parentheses; its IF_DATA still gets the tree and the offsets.
TEST(IfData, OldRepeatedTagFormWithSemicolonInsideTheParentheses) {
  // The old form with ';' inside the parentheses parses without warning 112, and only A, the one
  // tag used, gets an offset.
  ASSERT_EQ(
      ParseText("/begin PROJECT P \"\" /begin MODULE M \"\"\n"
                "/begin A2ML block \"IF_DATA\" taggedunion { \"XCP\" taggedstruct {\n"
                "  (\"SEGMENT\" uint;)*; \"A\" uint; (block \"B\" struct { uint; };)*; }; };\n"
                "/end A2ML\n/begin IF_DATA XCP A 2 /end IF_DATA\n/end MODULE /end PROJECT"),
      0);
  EXPECT_FALSE(Rec().HasWarning(112));
  EXPECT_EQ(Rec().aml_offsets, "SEGMENT=-1 A=19 B=-1");
}

// Two IF_DATA blocks without an A2ML section give warning 111 just once, yet both are still
// counted, and the nested text of the second one is kept verbatim in its blob.
TEST(IfData, WithoutA2mlIsReportedOnce) {
  ASSERT_EQ(
      ParseText("/begin PROJECT P \"\" /begin MODULE M \"\"\n"
                "/begin IF_DATA X 1 /end IF_DATA /begin IF_DATA Y /begin S 2 /end S /end IF_DATA\n"
                "/end MODULE /end PROJECT"),
      0);
  int n = 0;
  for (const auto& w : Rec().warnings) n += w.code == 111;
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Rec().counts["IF_DATA"], 2);
  EXPECT_EQ(Rec().blobs[1], "/begin IF_DATA Y /begin S 2 /end S /end IF_DATA");
}

}  // namespace
}  // namespace asap2_test
