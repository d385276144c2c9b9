// The CCP reader's lookup over fake COM objects written here: paths that the
// dictionary's view never takes (null items, a text object without text, a
// collection that is null) and the release of every text and reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "ifdataaccess/ifdata_ccp_access.h"
#include "qvwin32/com_error.h"

namespace {

// GetData inserts each text it hands out; the CoTaskMemFree below erases it, and TearDown expects
// the set empty.
std::set<void*> g_texts_out;  // texts handed out by FakeText and not yet freed
// Raised by each fake's constructor and lowered by its destructor; TearDown expects 0.
int g_live_fakes = 0;

}  // namespace

// Every CoTaskMemFree of the process comes here first, so the tests see
// which of the texts handed out were freed.
extern "C" void CoTaskMemFree(void* block) {
  // Erased first so that the set tracks only blocks still held, then freed.
  g_texts_out.erase(block);
  std::free(block);
}

namespace {

// A COM object base with a reference count; it answers IUnknown and its one interface id only.
template <class I>
class FakeCom : public I {
 public:
  explicit FakeCom(const IID& iid) : iid_(iid) { ++g_live_fakes; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == iid_) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    // The object deletes itself when the last reference goes; the destructor is protected so only
    // Release can destroy it.
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~FakeCom() { --g_live_fakes; }

 private:
  IID iid_;
  // Starts at 1: `new` gives the creator a reference, owned by the fake that holds it or by the
  // test.
  ULONG refs_ = 1;
};

// Hands the caller a reference to `object` (or null) through `out`.
template <class I, class F>
HRESULT Give(F* object, I** out) {
  *out = object;
  if (object) object->AddRef();
  return S_OK;
}

class FakeText : public FakeCom<IDDIFDataText> {
 public:
  explicit FakeText(const char* text) : FakeCom(IID_IDDIFDataText), text_(text) {}
  HRESULT STDMETHODCALLTYPE GetData(LONG* length, char** text) override {
    *length = 0;
    *text = nullptr;
    if (!text_) return S_OK;  // a broken text object: success without text
    *length = static_cast<LONG>(std::strlen(text_));
    *text = static_cast<char*>(CoTaskMemAlloc(std::strlen(text_) + 1));
    std::memcpy(*text, text_, std::strlen(text_) + 1);
    g_texts_out.insert(*text);
    return S_OK;
  }

 private:
  const char* text_;
};

// Owns the creation reference of its text and releases it when destroyed.
class FakeHolder : public FakeCom<IDDIFDataTextHolder> {
 public:
  explicit FakeHolder(FakeText* text) : FakeCom(IID_IDDIFDataTextHolder), text_(text) {}
  ~FakeHolder() override {
    if (text_) text_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataText** text) override {
    *text = nullptr;
    // Only index 0 holds a text; any other index, or no text, gives E_INVALIDARG.
    if (index != 0 || !text_) return E_INVALIDARG;
    return Give(text_, text);
  }

 private:
  FakeText* text_;
};

class FakeIFData : public FakeCom<IDDIFDataObject> {
 public:
  // A failing holder_hr makes get_TextHolder return it with a null holder.
  FakeIFData(const wchar_t* name, FakeHolder* holder, HRESULT holder_hr = S_OK)
      : FakeCom(IID_IDDIFDataObject), name_(name), holder_(holder), holder_hr_(holder_hr) {}
  ~FakeIFData() override {
    if (holder_) holder_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) override {
    *name = static_cast<wchar_t*>(CoTaskMemAlloc((std::wcslen(name_) + 1) * sizeof(wchar_t)));
    std::wcscpy(*name, name_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TextHolder(IDDIFDataTextHolder** holder) override {
    *holder = nullptr;
    return FAILED(holder_hr_) ? holder_hr_ : Give(holder_, holder);
  }
  HRESULT STDMETHODCALLTYPE get_Sources(IDDSourceBlobs** sources) override {
    *sources = nullptr;
    // Always fails, so no fake IF_DATA has sources.
    return E_NOTIMPL;
  }

 private:
  const wchar_t* name_;
  FakeHolder* holder_;
  HRESULT holder_hr_;
};

class FakeList : public FakeCom<IDDIFDataObjects> {
 public:
  // Items may be null; the list owns the creation reference of each non-null item.
  explicit FakeList(std::vector<FakeIFData*> items, HRESULT count_hr = S_OK)
      : FakeCom(IID_IDDIFDataObjects), items_(std::move(items)), count_hr_(count_hr) {}
  ~FakeList() override {
    for (FakeIFData* item : items_)
      if (item) item->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataObject** item) override {
    *item = nullptr;
    if (index < 0 || index >= static_cast<LONG>(items_.size())) return E_INVALIDARG;
    return Give(items_[index], item);
  }
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    *count = static_cast<LONG>(items_.size());
    return count_hr_;
  }

 private:
  std::vector<FakeIFData*> items_;
  HRESULT count_hr_;
};

class FakeModule : public FakeCom<IDDModule> {
 public:
  explicit FakeModule(FakeList* list, HRESULT hr = S_OK)
      : FakeCom(IID_IDDModule), list_(list), hr_(hr) {}
  ~FakeModule() override {
    if (list_) list_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** list) override {
    *list = nullptr;
    // A failing hr is returned without the list; a null list with S_OK gives a null collection.
    return FAILED(hr_) ? hr_ : Give(list_, list);
  }

 private:
  FakeList* list_;
  HRESULT hr_;
};

class FakeSegment : public FakeCom<IDDMemorySegment> {
 public:
  // The list must not be null, since the destructor releases it unchecked.
  explicit FakeSegment(FakeList* list) : FakeCom(IID_IDDMemorySegment), list_(list) {}
  ~FakeSegment() override { list_->Release(); }
  HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) override {
    *name = nullptr;
    // The segment's name cannot be fetched, so reports on it fall back to 'MemorySegment'.
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** list) override {
    return Give(list_, list);
  }

 private:
  FakeList* list_;
};

FakeIFData* CcpWithText(const char* text) {
  // Each object's creation reference is owned by the one above it, so releasing the IF_DATA frees
  // the chain.
  return new FakeIFData(L"ASAP1B_CCP", new FakeHolder(new FakeText(text)));
}

class CcpFakeCom : public ::testing::Test {
 protected:
  void SetUp() override { (void)reader_.Create(); }
  // Checks that every text handed out was freed and every fake destroyed.
  void TearDown() override {
    EXPECT_TRUE(g_texts_out.empty()) << "a text was not freed";
    EXPECT_EQ(g_live_fakes, 0) << "a reference was not released";
  }
  // Reads `object` and releases the test's reference.
  long ReadAndRelease(IUnknown* object) {
    // Releases the test's reference on both normal and raised exits, so that TearDown's counts
    // hold even when the read throws.
    long status = 0;
    try {
      status = reader_.ReadParameters(object);
    } catch (...) {
      object->Release();
      throw;
    }
    object->Release();
    return status;
  }
  std::wstring LastDetail() const {
    return reader_.GetReports().empty() ? L"<none>" : reader_.GetReports().back().text2;
  }
  QVCIFDataCCPAccess reader_;
};

TEST_F(CcpFakeCom, TextIsFreedWhetherItParsesOrNot) {
  const char* good = "/begin RASTER \"a\" \"b\" 1 2 3 /end RASTER";
  // The null first item is skipped and the CCP after it read: one raster.
  EXPECT_EQ(ReadAndRelease(new FakeModule(new FakeList({nullptr, CcpWithText(good)}))), 0);
  EXPECT_EQ(reader_.GetNumberOfRasters(), 1);
  // An unparsable text gives report 100 and adds nothing, while its text must still be freed.
  const long status = ReadAndRelease(new FakeModule(new FakeList({CcpWithText("/begin ???")})));
  ASSERT_EQ(reader_.GetReports().size(), 1u);
  EXPECT_EQ(reader_.GetReports()[0].number, 100);
  EXPECT_EQ(status, reader_.GetReports()[0].status);
  EXPECT_EQ(reader_.GetNumberOfRasters(), 1);
}

// A text object that succeeds without a text is broken: the lookup fails as
// for any COM error in the walk, instead of reporting a failure with result 0.
TEST_F(CcpFakeCom, TextObjectWithoutTextIsAWalkFailure) {
  // A text object that returns S_OK without a text makes the module read fail as a walk failure,
  // giving -1.
  EXPECT_EQ(ReadAndRelease(new FakeModule(new FakeList({CcpWithText(nullptr)}))), -1);
  EXPECT_EQ(LastDetail(),
            L".(Details: Exception while processing IF_DATA collection for 'MODULE')");
  const HRESULT failing = static_cast<HRESULT>(0x80040001u);
  // A failing text holder gives the same walk-failure detail.
  EXPECT_EQ(ReadAndRelease(
                new FakeModule(new FakeList({new FakeIFData(L"ASAP1B_CCP", nullptr, failing)}))),
            -1);
  EXPECT_EQ(LastDetail(),
            L".(Details: Exception while processing IF_DATA collection for 'MODULE')");
  EXPECT_EQ(ReadAndRelease(new FakeModule(new FakeList({new FakeIFData(L"ASAP1B_CCP", nullptr)}))),
            -1);  // a null holder counts as a COM error
  // Three reads, one report each.
  EXPECT_EQ(reader_.GetReports().size(), 3u);
}

TEST_F(CcpFakeCom, SegmentNameFailureAndFailingCount) {
  const HRESULT failing = static_cast<HRESULT>(0x80040002u);
  // The failing count still ends as -3 for a segment; the detail names 'MemorySegment' because
  // get_Name fails.
  EXPECT_EQ(ReadAndRelease(new FakeSegment(new FakeList({CcpWithText("")}, failing))), -3);
  EXPECT_EQ(LastDetail(),
            L".(Details: Exception while processing IF_DATA collection for 'MemorySegment')");
}

TEST_F(CcpFakeCom, CollectionFailureLeavesAsQvComErrorAndNullCollectionIsReported) {
  const HRESULT failing = static_cast<HRESULT>(0x80040003u);
  try {
    (void)ReadAndRelease(new FakeModule(nullptr, failing));
    ADD_FAILURE() << "no exception";
  } catch (const QvComError& e) {
    EXPECT_EQ(e.Error(), failing);
  }
  // A null collection returned with S_OK is reported instead, with -1.
  EXPECT_EQ(ReadAndRelease(new FakeModule(nullptr)), -1);
  EXPECT_EQ(LastDetail(), L".(Details: Invalid pointer for 'MODULE->IF_DATA')");
}

}  // namespace
