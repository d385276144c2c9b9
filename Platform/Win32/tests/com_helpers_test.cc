// The helpers that COM readers use: the exception that carries a COM status
// across libraries, the reference and task-memory owners, and numbers read
// from wide text with the results of a 32-bit Windows program.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "qvwin32/com_error.h"
#include "qvwin32/com_ptr.h"
#include "qvwin32/wide_number.h"

// C-linkage helpers whose thrown QvComError the tests catch by type.
extern "C" void QvTestThrowComError(HRESULT hr);
extern "C" void QvTestThrowIfNull(void* pointer);

namespace {

TEST(ComError, IsCaughtByTypeAcrossALibraryBoundary) {
  try {
    QvTestThrowComError(E_POINTER);
    FAIL() << "no exception";
  } catch (const QvComError& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
    // The message is "COM error 0x" followed by the HRESULT in eight uppercase hex digits.
    EXPECT_STREQ(error.what(), "COM error 0x80004003");
  }
  EXPECT_THROW(QvTestThrowIfNull(nullptr), QvComError);
  int x = 0;
  EXPECT_NO_THROW(QvTestThrowIfNull(&x));
  // S_FALSE is a success code, so it must not throw.
  EXPECT_NO_THROW(QvTestThrowComError(S_FALSE));
}

// An object that counts its references; it lives on the test's stack, so a
// release too many shows as a negative count instead of a double free.
class Counted final : public IUnknown {
 public:
  // Hands out only IUnknown, adding a reference on success as COM requires, and nulls the out
  // pointer otherwise.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!(iid == IID_IUnknown)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  // The count is returned as ULONG, so a negative count after a release too many shows as a very
  // large number.
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override { return static_cast<ULONG>(--refs_); }
  int refs() const { return refs_; }

 private:
  // Starts at 1 for the creator's reference, which a QvComPtr built from the raw pointer takes
  // over without AddRef.
  int refs_ = 1;
};

TEST(ComPtr, ReleasesEveryReferenceOnceOnEveryPath) {
  Counted object;
  {
    QvComPtr<IUnknown> first(&object);  // takes over the one reference
    QvComPtr<IUnknown> copy = first;    // AddRef
    QvComPtr<IUnknown> queried;
    // As adds the third reference, through QueryInterface.
    ASSERT_EQ(first.As(IID_IUnknown, &queried), S_OK);
    EXPECT_EQ(object.refs(), 3);
    // A move transfers the reference without AddRef and leaves `copy` empty.
    QvComPtr<IUnknown> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(object.refs(), 3);
    // `copy` was empty after the move, so nothing is released before the AddRef.
    copy = moved;  // assignment adds one
    EXPECT_EQ(object.refs(), 4);
  }
  // Four holders were alive at the end of the scope, and each released once: 4 to 0.
  EXPECT_EQ(object.refs(), 0);

  Counted thrown;
  try {
    QvComPtr<IUnknown> held(&thrown);
    (void)QvThrowIfFailed(E_FAIL);
  } catch (const QvComError&) {
  }
  // Unwinding from the throw destroys `held`, releasing its one reference.
  EXPECT_EQ(thrown.refs(), 0);

  Counted out;
  QvComPtr<IUnknown> holder(&out);
  (void)holder.Put();  // an out parameter releases what was held
  EXPECT_EQ(out.refs(), 0);
  Counted detached;
  QvComPtr<IUnknown> keeper(&detached);
  EXPECT_EQ(keeper.Detach(), &detached);
  // Detach gives up ownership without Release; the object is on the stack, so nothing more needs
  // freeing.
  EXPECT_EQ(detached.refs(), 1);  // the caller's now

  QvComPtr<IUnknown> empty;
  QvComPtr<IUnknown> target;
  // As on an empty pointer reports E_POINTER instead of calling through null.
  EXPECT_EQ(empty.As(IID_IUnknown, &target), E_POINTER);
}

TEST(CoTaskPtr, FreesTheBlock) {
  QvCoTaskPtr<char> text(static_cast<char*>(CoTaskMemAlloc(8)));
  ASSERT_NE(text.Get(), nullptr);
  *text.Put() = static_cast<char*>(CoTaskMemAlloc(4));  // frees the first
  char* mine = text.Detach();
  EXPECT_EQ(text.Get(), nullptr);
  // After Detach the holder no longer frees the block, so the test frees it here.
  CoTaskMemFree(mine);
}

struct NumberCase {
  const wchar_t* text;
  int base;
  LONG as_long;
  ULONG as_ulong;
  // Counted from the start of the text, leading blanks included. A text with no number expects 0,
  // because *end is set back to the text itself.
  std::size_t used;  // characters consumed
};

TEST(WideNumber, ThirtyTwoBitResultsAsOnWindows) {
  const NumberCase cases[] = {
      {L"  42xyz", 10, 42, 42u, 4},
      {L"-17", 10, -17, 0xFFFFFFEFu, 3},
      {L"0x1F", 16, 31, 31u, 4},
      {L"2147483647", 10, 2147483647, 2147483647u, 10},
      {L"2147483648", 10, 2147483647, 2147483648u, 10},
      {L"-2147483648", 10, std::numeric_limits<LONG>::min(), 2147483648u, 11},
      {L"-2147483649", 10, std::numeric_limits<LONG>::min(), 2147483647u, 11},
      {L"4294967295", 10, 2147483647, 4294967295u, 10},
      {L"4294967296", 10, 2147483647, 4294967295u, 10},
      {L"99999999999999999999999", 10, 2147483647, 4294967295u, 23},
      {L"FFFFFFFFFF", 16, 2147483647, 4294967295u, 10},
      {L"-1", 16, -1, 4294967295u, 2},
      {L"", 10, 0, 0u, 0},
      {L"abc", 10, 0, 0u, 0},
      {L"--5", 10, 0, 0u, 0},
      {L"- 5", 10, 0, 0u, 0},
  };
  for (const NumberCase& c : cases) {
    // Traces each text's length so a failure message shows which case failed.
    SCOPED_TRACE(std::wstring(c.text).size());
    wchar_t* end = nullptr;
    EXPECT_EQ(QvWcsToLong(c.text, &end, c.base), c.as_long);
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used);
    EXPECT_EQ(QvWcsToULong(c.text, &end, c.base), c.as_ulong);
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used);
  }
  // Cleared first because the parsers do not reset errno on success.
  errno = 0;
  (void)QvWcsToLong(L"3000000000", nullptr, 10);
  EXPECT_EQ(errno, ERANGE);
  // A null text returns 0 without touching *end.
  EXPECT_EQ(QvWcsToLong(nullptr, nullptr, 10), 0);
}

TEST(WideNumber, DoublesSaturateAndTruncateTowardZero) {
  const std::pair<double, std::int32_t> cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
      {2147483647.5, 2147483647},
      {-2147483648.5, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {std::nan(""), 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(QvDoubleToInt32(value), expected) << value;
}

}  // namespace
