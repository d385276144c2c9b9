// The variable-description view of the dictionary: modules and memory
// segments reached through the COM interfaces, after a save and a reopen of
// the dictionary file, their failure paths, reference counts and views that
// outlive their dictionary.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddview.h"
#include "qvwin32/com_ptr.h"
#include "vardesc/qvvardesc.h"

using namespace qvddapi;
namespace fs = std::filesystem;

namespace {

// The result the tests expect from every view call whose dictionary was closed, reopened or
// replaced, or whose object was deleted; the value itself is only compared.
constexpr HRESULT kStale = static_cast<HRESULT>(0x80010108u);
// Description of the module's ASAP1B_CCP object. The walk test expects its text holder to give
// this text back unchanged after the save and reopen.
constexpr char kCcpText[] =
    "/begin IF_DATA ASAP1B_CCP /begin SOURCE \"s\" 1 10 /end SOURCE /end IF_DATA";
// Written into the XCP blob followed by a zero byte and more bytes. The readers are expected to
// return only the part before the zero.
constexpr char kXcpText[] =
    "/begin IF_DATA XCP /begin PROTOCOL_LAYER 1 /end PROTOCOL_LAYER /end IF_DATA";

// Adds children of any kind, as the writer of the structured IF_DATA form does.
class Node : public QVCDDObject {
 public:
  using QVCDDObject::QVCDDObject;
  // Makes the child through CreateChild with "AddSection" and the given kind. A failed status is
  // reported with the child's name, and the child is returned either way so chains keep going.
  Node Add(const char* name, DDKind kind = DDKind::UserData) {
    DDStatus status = DD_OK;
    Node child(CreateChild("AddSection", nullptr, kind, name, &status, 0));
    EXPECT_EQ(status, DD_OK) << name;
    return child;
  }
  // Returns *this so calls chain. A chained Add after Text therefore adds the child to this node,
  // not to the node's parent.
  Node& Text(const char* name, const char* value) {
    EXPECT_EQ(WriteString2DDK(name, value), DD_OK);
    return *this;
  }
};

// Handles taken while building. The tests keep using them after SetUp reopens the file, so they
// rely on the reopen keeping the same handle numbers. section_child is CAN_PARAM; bare_segment has
// neither IF_DATA nor MemorySegmentName.
struct Handles {
  DDHandle module, segment, bare_segment, variable, ccp, xcp, structured, section_child;
};

// module M: ASAP1B_CCP with its text, XCP with a blob (text in chunk 0) and a
// user-data child; memory segment "seg": a structured ASAP1B_CCP with two
// SOURCE entries, RASTER, TP_Blob/CAN_PARAM and ADDRESS_MAPPING.
Handles BuildTree() {
  DDStatus st = DD_OK;
  // Wraps the root handle; QvDDNew must already have made a dictionary, as SetUp does before
  // calling BuildTree.
  QVCDDDataDict root(kDDRootHandle);
  QVCDDSubsystem sub = root.AddSubsystemObject("s", &st, 0);
  QVCDDModule module = sub.AddModule("M", &st, 0);
  QVCDDVariable var = module.GetVariables().AddVariableObject("v", &st, 0);
  QVCDDBuild build = root.AddApplication("app", &st, 0).AddBuild("b", &st, 0);
  QVCDDMemorySegment segment = build.AddMemorySegment("seg", &st, 0);
  // The display name differs from the object name "seg", so get_Name can be seen to prefer it;
  // "bare" gets none and falls back to its object name.
  EXPECT_EQ(segment.SetMemorySegmentName("CALRAM"), DD_OK);
  QVCDDMemorySegment bare = build.AddMemorySegment("bare", &st, 0);

  // The order of AddIF_DATA calls is the index order of the module's IF_DATA list: 0 is ASAP1B_CCP
  // and 1 is XCP, as ModuleIFData assumes.
  QVCDDIFData ccp = module.AddIF_DATA(&st);
  // The two statuses are combined with | so that one check covers both calls.
  EXPECT_EQ(ccp.SetContentType("ASAP1B_CCP") | ccp.SetDescription(kCcpText), DD_OK);
  QVCDDIFData xcp = module.AddIF_DATA(&st);
  EXPECT_EQ(xcp.SetContentType("XCP"), DD_OK);
  DDHandle blob = kDDNoHandle;
  EXPECT_EQ(xcp.CreateBlob(&blob), DD_OK);
  // Concatenating the '\0' char keeps the zero inside the string, so chunk.size() counts the zero
  // and "junk" and both reach the blob.
  const std::string chunk = std::string(kXcpText) + '\0' + "junk";  // text, zero, rest
  EXPECT_EQ(QVCDDObject(blob).WriteUInt8Vector2DDK(
                "Data", reinterpret_cast<const std::uint8_t*>(chunk.data()),
                static_cast<std::uint32_t>(chunk.size())),
            DD_OK);
  // This user-data child is the only section the XCP object reports; the blob is not listed among
  // its children.
  Node(xcp.AddUserData("PROTOCOL_LAYER", &st, 0).GetHandle()).Text("BlobOffset", "19");

  // No description is set on this object. Item 0 of its text holder fails, so HeldText gives
  // "<structured>" for it.
  QVCDDIFData structured = segment.AddIF_DATA(&st);
  EXPECT_EQ(structured.SetContentType("ASAP1B_CCP"), DD_OK);
  Node ifd(structured.GetHandle());
  Node source0 = ifd.Add("SOURCE");
  // Stored as numbers, so get_Rate and get_ScalingUnit read them back directly. The same "Rate"
  // read through GetPropertyValue comes back as text.
  EXPECT_EQ(
      source0.WriteDoubleScalar2DDK("Rate", 2.9) | source0.WriteInt32Scalar2DDK("ScalingUnit", 1),
      DD_OK);
  // Text returns source0, so QP_BLOB becomes a child of source0, and NumberOfDAQList is set on
  // QP_BLOB.
  source0.Text("SourceBlobName", "DAQ 1").Add("QP_BLOB").Text("NumberOfDAQList", "UWORD 0");
  // Exclusive is present but empty. GetPropertyValue must succeed for it and return "", unlike a
  // property that is missing.
  ifd.Add("RASTER").Text("Name", "10 ms").Text("Rate", "SWORD 10").Text("Exclusive", "");
  Node tp = ifd.Add("TP_Blob");
  tp.Text("CCPVersion", "0x201");
  Node can = tp.Add("CAN_PARAM");
  can.Text("QuartzFreqECU", "ULONG 16000000");
  // The second SOURCE entry. Like the first, it shows up in get_Sources and not in get_Children,
  // which is why the children are only RASTER, TP_Blob and ADDRESS_MAPPING.
  Node source1 = ifd.Add("SOURCE(#2)");
  EXPECT_EQ(
      source1.WriteDoubleScalar2DDK("Rate", -1e12) | source1.WriteInt32Scalar2DDK("ScalingUnit", 7),
      DD_OK);
  // Added last, so the children indices are RASTER 0, TP_Blob 1 and ADDRESS_MAPPING 2; the
  // out-of-range tests use index 3 for this reason.
  ifd.Add("ADDRESS_MAPPING").Text("SourceAddress", "0x1000");
  // Aggregate initialisation, so the values must follow the field order of Handles.
  return {module.GetHandle(), segment.GetHandle(), bare.GetHandle(),       var.GetHandle(),
          ccp.GetHandle(),    xcp.GetHandle(),     structured.GetHandle(), can.GetHandle()};
}

// Takes ownership of a CoTask string so it is freed on every path, and turns null into "<null>" so
// a missing value shows in a comparison instead of crashing it.
std::wstring Take(wchar_t* text) {
  QvCoTaskPtr<wchar_t> owned(text);
  return text ? std::wstring(text) : L"<null>";
}

// On failure the test records an error and the returned pointer stays empty.
template <class I>
QvComPtr<I> Query(IUnknown* object, REFIID iid) {
  QvComPtr<I> out;
  EXPECT_EQ(object->QueryInterface(iid, out.PutVoid()), S_OK);
  return out;
}

// Every test starts from the tree saved to a file and opened again.
class VarDescView : public ::testing::Test {
 protected:
  // The baseline is taken before any view exists, so TearDown can detect views a test leaked. The
  // directory carries the process id so parallel runs do not collide. Every test then sees the
  // tree only as it comes back from the file.
  void SetUp() override {
    baseline_ = QvDDLiveViewObjects();
    dir_ = fs::temp_directory_path() / ("qvdd_view_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string file = (dir_ / "view.qvdd").string();
    ASSERT_EQ(QvDDNew(), DD_OK);
    h_ = BuildTree();
    ASSERT_EQ(QvDDSave(file.c_str()), DD_OK) << QvDDLastError();
    // The dictionary is closed first, so the tree the tests see comes only from the saved file.
    QvDDClose();
    ASSERT_EQ(QvDDOpen(file.c_str()), DD_OK) << QvDDLastError();
  }
  // The dictionary is closed before the directory is removed. The error_code overload keeps a
  // failed removal from throwing in teardown.
  void TearDown() override {
    QvDDClose();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    // Every reference the test took was released: no view object is left.
    EXPECT_EQ(QvDDLiveViewObjects(), baseline_);
  }
  // The caller holds the single reference to the returned view.
  QvComPtr<IUnknown> Object(DDHandle h) {
    QvComPtr<IUnknown> object;
    EXPECT_EQ(QvDDGetVarDescObject(h, object.Put()), DD_OK);
    return object;
  }
  // The segment view is a temporary released on return; the list stays usable without it, as
  // ReferencesAreCountedPerObject shows.
  QvComPtr<IDDIFDataObjects> IFDataOfSegment() {
    QvComPtr<IDDMemorySegment> segment =
        Query<IDDMemorySegment>(Object(h_.segment).Get(), IID_IDDMemorySegment);
    QvComPtr<IDDIFDataObjects> list;
    EXPECT_EQ(segment->get_IF_DATA(list.Put()), S_OK);
    return list;
  }
  QvComPtr<IDDModule> Module() { return Query<IDDModule>(Object(h_.module).Get(), IID_IDDModule); }
  // IF_DATA object `index` of the module (0: ASAP1B_CCP, 1: XCP).
  QvComPtr<IDDIFDataObject> ModuleIFData(LONG index) {
    QvComPtr<IDDIFDataObjects> list;
    EXPECT_EQ(Module()->get_IF_DATA(list.Put()), S_OK);
    QvComPtr<IDDIFDataObject> item;
    EXPECT_EQ(list->get_Item(index, item.Put()), S_OK);
    return item;
  }
  // Item 0 of the holder. For a structured object this fails, and then the returned pointer is
  // empty.
  QvComPtr<IDDIFDataText> TextOf(IDDIFDataObject* object) {
    QvComPtr<IDDIFDataTextHolder> holder;
    EXPECT_EQ(object->get_TextHolder(holder.Put()), S_OK);
    QvComPtr<IDDIFDataText> text;
    EXPECT_EQ(holder->get_Item(0, text.Put()), S_OK);
    return text;
  }
  // Index 0 of the segment's IF_DATA list, the only entry.
  QvComPtr<IDDIFDataObject> StructuredCcp() {
    QvComPtr<IDDIFDataObject> item;
    EXPECT_EQ(IFDataOfSegment()->get_Item(0, item.Put()), S_OK);
    return item;
  }

  Handles h_{};
  fs::path dir_;
  std::uint32_t baseline_ = 0;
};

// The text that item 0 of the holder of `object` gives.
std::string HeldText(IDDIFDataObject* object) {
  // A failing item 0 marks a structured object. Otherwise the length must equal strlen, so the
  // reported length stops at the blob's zero byte.
  QvComPtr<IDDIFDataTextHolder> holder;
  EXPECT_EQ(object->get_TextHolder(holder.Put()), S_OK);
  QvComPtr<IDDIFDataText> text;
  if (holder->get_Item(0, text.Put()) != S_OK) return "<structured>";
  EXPECT_TRUE(text);
  LONG length = -1;
  char* data = nullptr;
  EXPECT_EQ(text->GetData(&length, &data), S_OK);
  QvCoTaskPtr<char> owned(data);
  EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(data));
  return data;
}

// "name: property=value ..." for one section and, indented, its children.
void DumpSection(IDDIFDataObjectGeneric* node, const std::vector<const wchar_t*>& properties,
                 int depth, std::wstring* out) {
  // Properties that are missing are left out, and their value must stay null. ASSERT in a void
  // function returns only from this call, not from the whole test.
  wchar_t* name = nullptr;
  ASSERT_EQ(node->get_Name(&name), S_OK);
  *out += std::wstring(depth * 2, L' ') + Take(name);
  for (const wchar_t* property : properties) {
    wchar_t* value = nullptr;
    if (node->GetPropertyValue(property, &value) == S_OK)
      *out += std::wstring(L" ") + property + L"=" + Take(value);
    else
      EXPECT_EQ(value, nullptr);
  }
  *out += L"\n";
  // Recurses with depth + 1, indenting two spaces per level, in the children's index order.
  QvComPtr<IDDIFDataChildren> children;
  ASSERT_EQ(node->get_Children(children.Put()), S_OK);
  LONG count = -1;
  ASSERT_EQ(children->get_Count(&count), S_OK);
  for (LONG i = 0; i < count; ++i) {
    QvComPtr<IDDIFDataObjectGeneric> child;
    ASSERT_EQ(children->get_Item(i, child.Put()), S_OK);
    DumpSection(child.Get(), properties, depth + 1, out);
  }
}

// Compares the views of the reopened file against what BuildTree wrote.
TEST_F(VarDescView, WalksAModuleAndASegmentThroughEveryInterface) {
  // Module: both IF_DATA objects with their names and texts.
  QvComPtr<IDDIFDataObjects> list;
  ASSERT_EQ(Module()->get_IF_DATA(list.Put()), S_OK);
  LONG count = 0;
  ASSERT_EQ(list->get_Count(&count), S_OK);
  // One entry per AddIF_DATA on the module.
  ASSERT_EQ(count, 2);
  std::vector<std::pair<std::wstring, std::string>> module_if_data;
  for (LONG i = 0; i < count; ++i) {
    QvComPtr<IDDIFDataObject> item;
    ASSERT_EQ(list->get_Item(i, item.Put()), S_OK);
    wchar_t* name = nullptr;
    ASSERT_EQ(item->get_Name(&name), S_OK);
    module_if_data.emplace_back(Take(name), HeldText(item.Get()));
  }
  EXPECT_EQ(module_if_data[0], std::make_pair(std::wstring(L"ASAP1B_CCP"), std::string(kCcpText)));
  EXPECT_EQ(module_if_data[1], std::make_pair(std::wstring(L"XCP"), std::string(kXcpText)));

  // Segment: its name, and the structured IF_DATA with sections and sources.
  QvComPtr<IDDMemorySegment> segment =
      Query<IDDMemorySegment>(Object(h_.segment).Get(), IID_IDDMemorySegment);
  wchar_t* segment_name = nullptr;
  ASSERT_EQ(segment->get_Name(&segment_name), S_OK);
  // The display name wins over the object name "seg".
  EXPECT_EQ(Take(segment_name), L"CALRAM");
  QvComPtr<IDDIFDataObject> ccp = StructuredCcp();
  EXPECT_EQ(HeldText(ccp.Get()), "<structured>");
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(ccp.Get(), IID_IDDIFDataObjectGeneric);
  std::wstring tree;
  DumpSection(generic.Get(),
              {L"Name", L"Rate", L"Exclusive", L"CCPVersion", L"QuartzFreqECU", L"SourceAddress"},
              0, &tree);
  // Property names are looked up on every node but printed only where they exist, so the
  // ASAP1B_CCP line has none. The SOURCE entries do not appear here.
  EXPECT_EQ(tree,
            L"ASAP1B_CCP\n"
            L"  RASTER Name=10 ms Rate=SWORD 10 Exclusive=\n"
            L"  TP_Blob CCPVersion=0x201\n"
            L"    CAN_PARAM QuartzFreqECU=ULONG 16000000\n"
            L"  ADDRESS_MAPPING SourceAddress=0x1000\n");

  // The sources come in the order they were added: SOURCE, then SOURCE(#2).
  QvComPtr<IDDSourceBlobs> sources;
  ASSERT_EQ(ccp->get_Sources(sources.Put()), S_OK);
  ASSERT_EQ(sources->get_Count(&count), S_OK);
  ASSERT_EQ(count, 2);
  // Rates are compared exactly, so the doubles must survive the save and reopen bit for bit.
  const struct {
    double rate;
    LONG unit;
    const wchar_t* dump;
  } expected[] = {{2.9, 1, L"SOURCE SourceBlobName=DAQ 1\n  QP_BLOB NumberOfDAQList=UWORD 0\n"},
                  {-1e12, 7, L"SOURCE(#2)\n"}};
  for (LONG i = 0; i < count; ++i) {
    QvComPtr<IDDSourceBlob> source;
    ASSERT_EQ(sources->get_Item(i, source.Put()), S_OK);
    double rate = 0;
    LONG unit = 0;
    EXPECT_EQ(source->get_Rate(&rate), S_OK);
    EXPECT_EQ(source->get_ScalingUnit(&unit), S_OK);
    EXPECT_EQ(rate, expected[i].rate);
    EXPECT_EQ(unit, expected[i].unit);
    std::wstring dump;
    DumpSection(Query<IDDIFDataObjectGeneric>(source.Get(), IID_IDDIFDataObjectGeneric).Get(),
                {L"SourceBlobName", L"NumberOfDAQList"}, 0, &dump);
    EXPECT_EQ(dump, expected[i].dump);
  }
}

// Also checks that every view has one IUnknown identity and that the out pointer is cleared on
// failure.
TEST_F(VarDescView, AnObjectAnswersOnlyItsOwnInterfaces) {
  const struct {
    DDHandle handle;
    bool module, segment;
  } cases[] = {{h_.module, true, false},
               {h_.segment, false, true},
               {h_.variable, false, false},
               {kDDRootHandle, false, false}};
  for (const auto& c : cases) {
    QvComPtr<IUnknown> object = Object(c.handle);
    QvComPtr<IUnknown> unknown;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
    EXPECT_EQ(unknown.Get(), object.Get());  // one identity
    // raw starts out pointing at itself, so a failing call that left it untouched would fail the
    // null check.
    void* raw = &raw;
    EXPECT_EQ(object->QueryInterface(IID_IDDModule, &raw), c.module ? S_OK : E_NOINTERFACE);
    // Drops the reference a successful query added, keeping TearDown's count balanced.
    if (raw) static_cast<IUnknown*>(raw)->Release();
    EXPECT_EQ(raw != nullptr, c.module);
    EXPECT_EQ(object->QueryInterface(IID_IDDMemorySegment, &raw), c.segment ? S_OK : E_NOINTERFACE);
    if (raw) static_cast<IUnknown*>(raw)->Release();
    EXPECT_EQ(object->QueryInterface(IID_IDDIFDataObject, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    // A null out pointer is rejected before any lookup happens.
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  }
  IUnknown* none = reinterpret_cast<IUnknown*>(&none);
  // A handle the dictionary does not hold; the out pointer must be cleared.
  EXPECT_EQ(QvDDGetVarDescObject(987654, &none), DD_ERR_INVALID_HANDLE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(QvDDGetVarDescObject(h_.module, nullptr), DD_ERR_INVALID_ARGUMENT);
}

// Empty collections must still be non-null objects, and out-of-range indices must clear the out
// pointer.
TEST_F(VarDescView, CollectionsAreNeverNullAndItemsOutOfRangeFail) {
  QvComPtr<IDDMemorySegment> bare =
      Query<IDDMemorySegment>(Object(h_.bare_segment).Get(), IID_IDDMemorySegment);
  wchar_t* name = nullptr;
  ASSERT_EQ(bare->get_Name(&name), S_OK);  // no MemorySegmentName: the object's name
  EXPECT_EQ(Take(name), L"bare");
  QvComPtr<IDDIFDataObjects> empty;
  ASSERT_EQ(bare->get_IF_DATA(empty.Put()), S_OK);
  ASSERT_TRUE(empty);
  LONG count = -1;
  EXPECT_EQ(empty->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);

  QvComPtr<IDDIFDataObjects> list = IFDataOfSegment();
  // -1, one past the only item, and the largest LONG all fail the same way.
  for (LONG index : {-1L, 1L, 0x7FFFFFFFL}) {
    IDDIFDataObject* item = reinterpret_cast<IDDIFDataObject*>(&index);
    EXPECT_EQ(list->get_Item(index, &item), E_INVALIDARG) << index;
    EXPECT_EQ(item, nullptr);
  }
  QvComPtr<IDDIFDataObject> ccp = StructuredCcp();
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(ccp.Get(), IID_IDDIFDataObjectGeneric);
  QvComPtr<IDDIFDataChildren> children;
  ASSERT_EQ(generic->get_Children(children.Put()), S_OK);
  QvComPtr<IDDIFDataObjectGeneric> child;
  // 3 is one past the three children.
  EXPECT_EQ(children->get_Item(3, child.Put()), E_INVALIDARG);
  EXPECT_FALSE(child);
  QvComPtr<IDDSourceBlobs> sources;
  ASSERT_EQ(ccp->get_Sources(sources.Put()), S_OK);
  QvComPtr<IDDSourceBlob> source;
  // 2 is one past the two SOURCE entries.
  EXPECT_EQ(sources->get_Item(2, source.Put()), E_INVALIDARG);
  EXPECT_FALSE(source);

  // A section without children and an IF_DATA object without SOURCE entries
  // give empty collections, not null ones.
  QvComPtr<IDDIFDataChildren> none;
  // RASTER has only properties, no children.
  ASSERT_EQ(children->get_Item(0, child.Put()), S_OK);  // RASTER
  ASSERT_EQ(child->get_Children(none.Put()), S_OK);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  QvComPtr<IDDIFDataObject> xcp = ModuleIFData(1);
  QvComPtr<IDDSourceBlobs> no_sources;
  ASSERT_EQ(xcp->get_Sources(no_sources.Put()), S_OK);
  EXPECT_EQ(no_sources->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  // The blob is no section; the XCP user data is.
  QvComPtr<IDDIFDataChildren> xcp_children;
  ASSERT_EQ(Query<IDDIFDataObjectGeneric>(xcp.Get(), IID_IDDIFDataObjectGeneric)
                ->get_Children(xcp_children.Put()),
            S_OK);
  EXPECT_EQ(xcp_children->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
}

TEST_F(VarDescView, MissingThingsFailAndEmptyOnesSucceed) {
  QvComPtr<IDDIFDataObject> ccp = StructuredCcp();
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(ccp.Get(), IID_IDDIFDataObjectGeneric);
  QvComPtr<IDDIFDataChildren> children;
  ASSERT_EQ(generic->get_Children(children.Put()), S_OK);
  QvComPtr<IDDIFDataObjectGeneric> raster;
  ASSERT_EQ(children->get_Item(0, raster.Put()), S_OK);

  // Points value at itself so the test can see the failing call clear it.
  wchar_t* value = reinterpret_cast<wchar_t*>(&value);
  EXPECT_LT(raster->GetPropertyValue(L"Unit", &value), 0);  // missing
  EXPECT_EQ(value, nullptr);
  EXPECT_LT(raster->GetPropertyValue(L"name", &value), 0);          // names compare with case
  EXPECT_EQ(raster->GetPropertyValue(L"Exclusive", &value), S_OK);  // empty
  EXPECT_EQ(Take(value), L"");
  // A null name is checked before the out pointer.
  EXPECT_EQ(raster->GetPropertyValue(nullptr, &value), E_INVALIDARG);
  EXPECT_EQ(raster->GetPropertyValue(L"Name", nullptr), E_POINTER);

  // A structured object's holder: item 0 fails, as does any other index.
  QvComPtr<IDDIFDataTextHolder> holder;
  ASSERT_EQ(ccp->get_TextHolder(holder.Put()), S_OK);
  // Unlike a text object, item 0 fails here as well.
  for (LONG index : {0L, 1L, -1L}) {
    IDDIFDataText* text = reinterpret_cast<IDDIFDataText*>(&index);
    EXPECT_LT(holder->get_Item(index, &text), 0);
    EXPECT_EQ(text, nullptr);
  }
  // Source entry without "Rate"/"ScalingUnit" as a number: fails, no value.
  QvComPtr<IDDSourceBlobs> sources;
  ASSERT_EQ(ccp->get_Sources(sources.Put()), S_OK);
  QvComPtr<IDDSourceBlob> source;
  ASSERT_EQ(sources->get_Item(0, source.Put()), S_OK);
  // A null out pointer gives E_POINTER even for a source that has a rate.
  EXPECT_EQ(source->get_Rate(nullptr), E_POINTER);
  EXPECT_EQ(Query<IDDIFDataObjectGeneric>(source.Get(), IID_IDDIFDataObjectGeneric)
                ->GetPropertyValue(L"Rate", &value),
            S_OK);  // a number property reads as text too
  // 2.9 has no exact double; written with 17 significant digits it reads 2.8999999999999999.
  EXPECT_EQ(Take(value), L"2.8999999999999999");

  // An IF_DATA object without content type has no name.
  ASSERT_EQ(QVCDDObject(h_.structured).DeleteProperty("ContentType"), DD_OK);
  wchar_t* name = reinterpret_cast<wchar_t*>(&name);
  EXPECT_LT(ccp->get_Name(&name), 0);
  EXPECT_EQ(name, nullptr);
  // An empty content type is still a name, and it reads as "".
  ASSERT_EQ(QVCDDObject(h_.structured).WriteString2DDK("ContentType", ""), DD_OK);
  EXPECT_EQ(ccp->get_Name(&name), S_OK);
  EXPECT_EQ(Take(name), L"");
}

// Each GetData call must return a separate buffer the caller owns and frees.
TEST_F(VarDescView, TheTextIsAFreshCopyOnEveryCall) {
  QvComPtr<IDDIFDataText> text = TextOf(ModuleIFData(0).Get());
  ASSERT_TRUE(text);
  LONG length1 = 0, length2 = 0;
  char* first = nullptr;
  char* second = nullptr;
  ASSERT_EQ(text->GetData(&length1, &first), S_OK);
  ASSERT_EQ(text->GetData(&length2, &second), S_OK);
  QvCoTaskPtr<char> own1(first), own2(second);
  EXPECT_NE(first, second);
  first[0] = '#';  // the reader may change its copy
  EXPECT_STREQ(second, kCcpText);
  EXPECT_EQ(length2, static_cast<LONG>(std::strlen(kCcpText)));
  // A null length pointer is refused.
  EXPECT_EQ(text->GetData(nullptr, &first), E_POINTER);
}

// Every view is taken before the dictionary changes, then each one is checked after every kind of
// change.
TEST_F(VarDescView, AViewOutlivingItsDictionaryFailsCleanly) {
  QvComPtr<IDDModule> module = Module();
  QvComPtr<IDDIFDataObjects> list;
  ASSERT_EQ(module->get_IF_DATA(list.Put()), S_OK);
  QvComPtr<IDDIFDataObject> ccp = ModuleIFData(0);
  QvComPtr<IDDIFDataText> text = TextOf(ccp.Get());
  QvComPtr<IDDIFDataObject> structured = StructuredCcp();
  QvComPtr<IDDSourceBlobs> sources;
  ASSERT_EQ(structured->get_Sources(sources.Put()), S_OK);
  QvComPtr<IDDSourceBlob> source;
  ASSERT_EQ(sources->get_Item(0, source.Put()), S_OK);

  // Each way of replacing the dictionary, even by one with the same handles.
  const std::string file = (dir_ / "view.qvdd").string();
  // Step 0 closes, step 1 reopens the same file with the same handles, and step 2 makes a new
  // empty dictionary; all views stay stale throughout.
  for (int step = 0; step < 3; ++step) {
    if (step == 0) QvDDClose();
    if (step == 1) {
      ASSERT_EQ(QvDDOpen(file.c_str()), DD_OK);
    }
    if (step == 2) {
      ASSERT_EQ(QvDDNew(), DD_OK);
    }
    QvComPtr<IDDIFDataObjects> again;
    EXPECT_EQ(module->get_IF_DATA(again.Put()), kStale);
    EXPECT_FALSE(again);
    // Seeded with 5, so the test sees a failing call reset it to 0.
    LONG count = 5;
    EXPECT_EQ(list->get_Count(&count), kStale);
    EXPECT_EQ(count, 0);
    wchar_t* name = nullptr;
    EXPECT_EQ(ccp->get_Name(&name), kStale);
    EXPECT_EQ(name, nullptr);
    char* data = nullptr;
    LONG length = 0;
    EXPECT_EQ(text->GetData(&length, &data), kStale);
    EXPECT_EQ(data, nullptr);
    double rate = 1;
    EXPECT_EQ(source->get_Rate(&rate), kStale);
    EXPECT_EQ(sources->get_Count(&count), kStale);
  }
}

TEST_F(VarDescView, AViewOfADeletedObjectFailsCleanly) {
  QvComPtr<IDDIFDataObject> structured = StructuredCcp();
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(structured.Get(), IID_IDDIFDataObjectGeneric);
  QvComPtr<IDDIFDataChildren> children;
  ASSERT_EQ(generic->get_Children(children.Put()), S_OK);
  // Deletes the IF_DATA object behind its views. A collection taken earlier fails as well, not
  // only the object's own view.
  ASSERT_EQ(QVCDDObject(h_.structured).Delete(), DD_OK);
  wchar_t* name = nullptr;
  EXPECT_EQ(generic->get_Name(&name), kStale);
  QvComPtr<IDDIFDataObjectGeneric> child;
  EXPECT_EQ(children->get_Item(0, child.Put()), kStale);
  EXPECT_FALSE(child);
}

// COM reference counts here are per object, not per interface.
TEST_F(VarDescView, ReferencesAreCountedPerObject) {
  const std::uint32_t before = QvDDLiveViewObjects();
  IUnknown* object = nullptr;
  ASSERT_EQ(QvDDGetVarDescObject(h_.segment, &object), DD_OK);
  EXPECT_EQ(QvDDLiveViewObjects(), before + 1);
  // AddRef returns the new count. The segment query below raises it to 3, so its Release gives 2.
  EXPECT_EQ(object->AddRef(), 2u);
  IDDMemorySegment* segment = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IDDMemorySegment, reinterpret_cast<void**>(&segment)), S_OK);
  EXPECT_EQ(segment->Release(), 2u);
  // The count drops to 1, and segment still refers to the same object, so it stays usable.
  EXPECT_EQ(object->Release(), 1u);
  IDDIFDataObjects* list = nullptr;
  // The list is a view object of its own, so the live count rises to before + 2.
  ASSERT_EQ(segment->get_IF_DATA(&list), S_OK);
  EXPECT_EQ(QvDDLiveViewObjects(), before + 2);
  EXPECT_EQ(object->Release(), 0u);  // the collection lives on without its owner
  LONG count = 0;
  EXPECT_EQ(list->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  // The last reference to each object frees it, bringing the live count back to the baseline.
  EXPECT_EQ(list->Release(), 0u);
  EXPECT_EQ(QvDDLiveViewObjects(), before);
}

// A test arms a fault on one view operation (by object name) to reach the
// readers' failure paths with a real dictionary.
TEST_F(VarDescView, InjectedFaultsFailTheNamedOperationOnTheNamedObject) {
  // The expected result for an injected fault: the DD status in the low bits under the 0x80040000
  // prefix.
  constexpr HRESULT kInjected = static_cast<HRESULT>(0x80040000u | DD_ERR_NOT_FOUND);
  QvComPtr<IDDIFDataObject> ccp = StructuredCcp();
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(ccp.Get(), IID_IDDIFDataObjectGeneric);
  QvComPtr<IDDIFDataChildren> children;
  ASSERT_EQ(generic->get_Children(children.Put()), S_OK);

  // Fetching the child "TP_Blob" fails; "RASTER" before it still comes.
  QvDDFaultInjectByName("IDDIFDataChildren::get_Item", "TP_Blob", DD_ERR_NOT_FOUND);
  QvComPtr<IDDIFDataObjectGeneric> child;
  EXPECT_EQ(children->get_Item(0, child.Put()), S_OK);
  // Index 1 is TP_Blob.
  EXPECT_EQ(children->get_Item(1, child.Put()), kInjected);
  EXPECT_FALSE(child);
  QvDDFaultClear();
  // Once the fault is cleared, the same fetch succeeds.
  EXPECT_EQ(children->get_Item(1, child.Put()), S_OK);

  // The second SOURCE entry's rate; the SOURCE collection of the object.
  QvComPtr<IDDSourceBlobs> sources;
  ASSERT_EQ(ccp->get_Sources(sources.Put()), S_OK);
  QvComPtr<IDDSourceBlob> source;
  ASSERT_EQ(sources->get_Item(1, source.Put()), S_OK);
  // Keyed by name, so only the second entry's rate fails.
  QvDDFaultInjectByName("IDDSourceBlob::get_Rate", "SOURCE(#2)", DD_ERR_NOT_FOUND);
  double rate = 5;
  EXPECT_EQ(source->get_Rate(&rate), kInjected);
  QvDDFaultClear();
  // Armed by call count instead of by name; with 1 only the next call fails.
  QvDDFaultInject("IDDIFDataObject::get_Sources", 1, DD_ERR_NOT_FOUND);
  // The failing call leaves the pointer empty, even though it held a collection before.
  EXPECT_EQ(ccp->get_Sources(sources.Put()), kInjected);
  EXPECT_FALSE(sources);
  EXPECT_EQ(ccp->get_Sources(sources.Put()), S_OK);  // only the first call
  QvDDFaultClear();
}

}  // namespace
