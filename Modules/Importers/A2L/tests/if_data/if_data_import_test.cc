// IF_DATA through whole imports with the real ASAP2 parser: a module's CCP
// model with its block text, the corpus CCP fragment read back from the
// stored form, and the corpus files' module IF_DATA stored one object each.
#include <gmock/gmock.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_dump.h"
#include "project_module_fixture.h"
#include "qvddapi/qvddhost.h"
#include "stored_form_reader.h"

using namespace qvddapi;

namespace pmtest {
namespace {

// Reads the whole file as bytes; a missing or unreadable file gives an empty string, which the
// corpus tests take as the signal to skip.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wraps a module body in a minimal ASAP2 file with project "P" and module "Engine", so every
// import in these tests lands under the subsystem "Engine".
std::string InModule(const std::string& module_body) {
  return "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n/begin MODULE Engine \"\"\n" + module_body +
         "\n/end MODULE\n/end PROJECT\n";
}

// Collects the handles of the direct children of `module` whose kind is IFData, in child order;
// deeper objects are not searched, and the tests index the result by the order of the blocks in
// the A2L text.
std::vector<DDHandle> IfDataObjects(DDHandle module) {
  std::vector<DDHandle> found;
  const QVCDDObject object(module);
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i)
    if (object.GetChildbyIdx(i).GetKind() == DDKind::IFData)
      found.push_back(object.GetChildbyIdx(i).GetHandle());
  return found;
}

// A nonzero result from the dump records a failure without stopping the test, so two dumps can
// still be compared.
std::string DumpOf(const QVCIFDataCCP& model) {
  std::string text;
  EXPECT_EQ(QVDumpIFData(model, text), 0);
  return text;
}

// Uses Import, Write, Child, Text and Messages from ProjectModuleTest unchanged.
class IfDataImportTest : public ProjectModuleTest {};

// The CCP block is stored as a model with sections (TP_Blob holding its Baudrate) and keeps its
// block text in Description; the KWP2000 block, which has no model, is stored as a Blob child and
// also keeps its text.
TEST_F(IfDataImportTest, ModuleCcpIsAModelWithItsBlockText) {
  const std::string ccp =
      "/begin IF_DATA ASAP1B_CCP\n"
      "  /begin TP_BLOB 0x201 0x202 0x7E8 0x7EA 0x1 2 BAUDRATE 500000 /end TP_BLOB\n"
      "/end IF_DATA";
  const std::string other = "/begin IF_DATA KWP2000 \"x\" 1 /end IF_DATA";
  // Both IF_DATA blocks sit directly in the MODULE, so both are expected as IFData children of the
  // module.
  ASSERT_EQ(Import(Write("ccp.a2l", InModule(ccp + "\n" + other))), 1);
  const DDHandle module = Child(kDDRootHandle, "Subsystems/Engine/Module");
  const std::vector<DDHandle> objects = IfDataObjects(module);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Text(objects[0], "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(Text(Child(objects[0], "TP_Blob"), "Baudrate"), "500000");
  EXPECT_THAT(Text(objects[0], "Description"), ::testing::HasSubstr("BAUDRATE 500000"));
  EXPECT_EQ(Text(objects[1], "ContentType"), "KWP2000");
  EXPECT_THAT(Text(objects[1], "Description"), ::testing::HasSubstr("KWP2000"));
  EXPECT_NE(Child(objects[1], "Blob"), kDDNoHandle);
}

// MOD_PAR memory segments hand their IF_DATA over: CCP as a model below the
// segment (sections, no text), other IF_DATA as blobs; the first failing
// segment is named by its number.
TEST_F(IfDataImportTest, SegmentIfDataBelowTheSegments) {
  // Segment Code holds a CCP block and an ETK block, segment Data one CCP block, so the two
  // segments expect two objects and one object.
  const std::string mod_par =
      "/begin MOD_PAR \"\"\n"
      "  /begin MEMORY_SEGMENT Code \"\" CODE FLASH INTERN 0x0 0x1000 -1 -1 -1 -1 -1\n"
      "    /begin IF_DATA ASAP1B_CCP ADDRESS_MAPPING 0x0 0x8000 0x1000 /end IF_DATA\n"
      "    /begin IF_DATA ETK 1 2 /end IF_DATA\n"
      "  /end MEMORY_SEGMENT\n"
      "  /begin MEMORY_SEGMENT Data \"\" DATA RAM INTERN 0x2000 0x100 -1 -1 -1 -1 -1\n"
      "    /begin IF_DATA ASAP1B_CCP ADDRESS_MAPPING 0x2000 0xA000 0x100 /end IF_DATA\n"
      "  /end MEMORY_SEGMENT\n"
      "/end MOD_PAR";
  ASSERT_EQ(Import(Write("seg.a2l", InModule(mod_par))), 1) << ::testing::PrintToString(Messages());
  // The memory segments are children of the build object "seg.a2l/Engine", named after the file
  // and module, not of the Subsystems tree.
  const QVCDDObject build(Child(kDDRootHandle, "seg.a2l/Engine"));
  std::vector<DDHandle> segments;
  for (std::uint32_t i = 0; i < build.GetNumOfChildren(); ++i)
    if (build.GetChildbyIdx(i).GetKind() == DDKind::MemorySegment)
      segments.push_back(build.GetChildbyIdx(i).GetHandle());
  ASSERT_EQ(segments.size(), 2u);
  const std::vector<DDHandle> code = IfDataObjects(segments[0]);
  ASSERT_EQ(code.size(), 2u);
  EXPECT_EQ(Text(code[0], "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(Text(Child(code[0], "ADDRESS_MAPPING"), "DestinationAddress"), "0x8000");
  // CCP below a segment keeps no block text, so its Description reads as "<absent>".
  EXPECT_EQ(Text(code[0], "Description"), "<absent>");
  EXPECT_EQ(Text(code[1], "ContentType"), "ETK");
  EXPECT_NE(Child(code[1], "Blob"), kDDNoHandle);
  ASSERT_EQ(IfDataObjects(segments[1]).size(), 1u);
  QVCIFDataCCP read;
  // ReadStoredCcp rebuilds a CCP model from the stored object; 0 means it succeeded.
  ASSERT_EQ(qvifdata_test::ReadStoredCcp(IfDataObjects(segments[1])[0], read), 0);
  ASSERT_EQ(read.GetNumberOfAddressMappings(), 1);
  EXPECT_EQ(read.GetAddressMappingByIdx(0)->GetDestinationAddress(), 0xA000u);
}

// The corpus CCP fragment in a MODULE: the stored form reads back to the
// model that the fragment's text gives.
TEST_F(IfDataImportTest, CorpusCcpSurvivesTheRoundTrip) {
  // The fragment is parsed twice: once directly as the reference and once through a whole import.
  const std::string fragment =
      ReadFile(std::string(QV_CORPUS_DIR) + "/a2l/christoph2__pyA2L/examples/If_ccp4.a2l");
  if (fragment.empty()) GTEST_SKIP() << "shared corpus not found under " << QV_CORPUS_DIR;
  QVCIFDataCCP direct;
  // A parse failure prints the model's own error text.
  ASSERT_EQ(direct.Parse_IF_DATA(fragment.c_str()), 0) << direct.GetParseError();
  ASSERT_EQ(Import(Write("ccp4.a2l", InModule(fragment))), 1);
  const std::vector<DDHandle> objects =
      IfDataObjects(Child(kDDRootHandle, "Subsystems/Engine/Module"));
  ASSERT_EQ(objects.size(), 1u);
  QVCIFDataCCP read;
  ASSERT_EQ(qvifdata_test::ReadStoredCcp(objects[0], read), 0);
  // Equal dumps show the stored form lost nothing; the source count keeps two empty models from
  // passing as equal.
  EXPECT_EQ(DumpOf(read), DumpOf(direct));
  EXPECT_GT(read.GetNumberOfSources(), 0);
}

// Module-level IF_DATA blocks per MODULE, counted on the text: comments and
// strings skipped, /begin and /end nesting followed.
std::vector<int> ModuleIfDataCounts(const std::string& text) {
  // counts gets one entry per MODULE in text order; stack holds the keywords of the blocks opened
  // and not yet closed.
  std::vector<int> counts;
  std::vector<std::string> stack;
  std::size_t i = 0;
  // Returns the run of non-space characters from `from`, empty at the end of the text.
  auto word = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(from, end - from);
  };
  while (i < text.size()) {
    // Comments are checked first so that a "/begin" inside one is not counted; an unclosed comment
    // consumes the rest of the text.
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 2;
    } else if (text.compare(i, 2, "//") == 0) {
      // Stops on the newline itself, which the last branch then steps over.
      i = text.find('\n', i);
      if (i == std::string::npos) i = text.size();
    } else if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
    } else if (text.compare(i, 6, "/begin") == 0) {
      std::size_t j = i + 6;
      while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
      const std::string keyword = word(j);
      if (keyword == "MODULE") counts.push_back(0);
      // counts is never empty here, because an open MODULE on the stack pushed its entry when it
      // began.
      if (keyword == "IF_DATA" && !stack.empty() && stack.back() == "MODULE") ++counts.back();
      stack.push_back(keyword);
      i = j + keyword.size();
    } else if (text.compare(i, 4, "/end") == 0) {
      // /end pops without checking its keyword, which the last branch then skips character by
      // character; a stray /end on an empty stack is ignored.
      if (!stack.empty()) stack.pop_back();
      i += 4;
    } else {
      ++i;
    }
  }
  return counts;
}

// Each corpus file is imported into a fresh dictionary and every module's IF_DATA objects are
// checked against the count taken from the text; one missing file skips the whole test.
TEST_F(IfDataImportTest, CorpusFilesStoreOneObjectPerModuleIfData) {
  const char* kFiles[] = {
      "christoph2__pyA2L/examples/engine_ecu.a2l",
      "christoph2__pyA2L/pya2l/examples/variants.a2l",
      "EmreBoztepe__integration/example.a2l",
      "DanielT__a2ltool/fixtures/a2l/xcp_test.a2l",
      "DanielT__a2ltool/fixtures/a2l/software_b.a2l",
      "kallemooo__Asap2/testFile.a2l",
      "Luncher91__A2LParser/src/test/resources/freeTest.a2l",
  };
  // files_with_if_data grows by one for each module that has IF_DATA; xcp_offsets counts XCP
  // sections that carry a BlobOffset.
  int files_with_if_data = 0, xcp_offsets = 0;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string path = std::string(QV_CORPUS_DIR) + "/a2l/" + file;
    const std::string text = ReadFile(path);
    if (text.empty()) GTEST_SKIP() << "shared corpus not found under " << QV_CORPUS_DIR;
    const std::vector<int> counts = ModuleIfDataCounts(text);
    ASSERT_EQ(QvDDNew(), DD_OK);
    ASSERT_EQ(Import(path), 1) << ::testing::PrintToString(Messages());
    const QVCDDObject subsystems(Child(kDDRootHandle, "Subsystems"));
    // Subsystem m is matched to the m-th MODULE of the text, so the counts must agree first.
    ASSERT_EQ(subsystems.GetNumOfChildren(), counts.size());
    for (std::uint32_t m = 0; m < counts.size(); ++m) {
      const DDHandle module = Child(subsystems.GetChildbyIdx(m).GetHandle(), "Module");
      const std::vector<DDHandle> objects = IfDataObjects(module);
      EXPECT_EQ(static_cast<int>(objects.size()), counts[m]) << "module " << m;
      if (counts[m] > 0) ++files_with_if_data;
      for (DDHandle h : objects) {
        const std::string type = Text(h, "ContentType");
        // The block pass adds the texts of the first MODULE (it empties the
        // include list there).
        if (m == 0) {
          EXPECT_NE(Text(h, "Description"), "<absent>") << type;
        }
        // CCP is stored as a model without a Blob; every other content type keeps a Blob.
        if (type == "ASAP1B_CCP") {
          EXPECT_EQ(Child(h, "Blob"), kDDNoHandle);
        } else {
          EXPECT_NE(Child(h, "Blob"), kDDNoHandle) << type;
        }
        // Every non-Blob child of an XCP object adds 1 when its BlobOffset reads and 0 when it is
        // absent.
        if (type == "XCP")
          for (const std::string& name : ChildNames(h))
            if (name != "Blob")
              xcp_offsets += Text(Child(h, name.c_str()), "BlobOffset") != "<absent>";
      }
    }
    // Clearing after each file keeps the printed messages of a failing import to that file's own.
    QvDDClearMessages();
  }
  // The whole corpus must give IF_DATA in more than three modules and at least one XCP offset.
  EXPECT_GT(files_with_if_data, 3);
  EXPECT_GT(xcp_offsets, 0);
}

}  // namespace
}  // namespace pmtest
