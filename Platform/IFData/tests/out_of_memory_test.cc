// Running out of memory at every allocation of a parse or a setter: the
// operation reports QVIFDataOutOfMemory, throws nothing, and leaves the model
// as it was. The test binary's operator new fails on demand; under ASan,
// whose allocator cannot be replaced, these tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ifdata/ifdata_dump.h"
#include "model_dump.h"

namespace {

// Allocations left before every further one fails; negative: never fail.
long g_allocations_left = -1;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanFailAllocations = false;
#else
constexpr bool kCanFailAllocations = true;
#endif

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  if (g_allocations_left == 0) throw std::bad_alloc();
  if (g_allocations_left > 0) --g_allocations_left;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

const char kText[] = R"(/begin IF_DATA ASAP1B_CCP
  /begin SOURCE "a source name longer than a short string" 3 10 DISPLAY_IDENTIFIER "T10"
    /begin QP_BLOB 7 RASTER 1 RASTER 2 EXCLUSIVE 3 /end QP_BLOB
  /end SOURCE
  /begin RASTER "a raster name longer than a short string" "R" 1 3 10 /end RASTER
  /begin TP_BLOB 1 2 3 4 5 6 BAUDRATE 500000 OPTIONAL_CMD 5 OPTIONAL_CMD 6 UNKNOWN_TAG 1
    /begin DEFINED_PAGES 1 "a page name longer than a short string" 0 0x40000 0x100 RAM /end DEFINED_PAGES
  /end TP_BLOB
  ADDRESS_MAPPING 1 2 3
/end IF_DATA)";

// Calls `operation` with the allocations failing from the n-th on, for n =
// 0, 1, 2 ... until it succeeds; every failed call must report running out
// of memory and leave `dump()` as it was.
template <class Operation, class DumpFn>
void FailEveryAllocation(Operation operation, DumpFn dump) {
  for (long n = 0;; ++n) {
    SCOPED_TRACE(n);
    const std::string before = dump();
    g_allocations_left = n;
    const int result = operation();
    g_allocations_left = -1;
    if (result == QVIFDataOk) {
      EXPECT_GT(n, 0);
      return;
    }
    ASSERT_EQ(result, QVIFDataOutOfMemory);
    ASSERT_EQ(dump(), before);
    ASSERT_LT(n, 100000);
  }
}

TEST(OutOfMemoryTest, CcpParseFailsWholeAtEveryAllocation) {
  if (!kCanFailAllocations) GTEST_SKIP() << "allocations cannot fail under ASan";
  QVCIFDataCCP model;
  ASSERT_EQ(model.Parse_IF_DATA("/begin SOURCE \"kept\" 1 2 /end SOURCE"), 0);
  FailEveryAllocation([&] { return model.Parse_IF_DATA(kText); }, [&] { return Dump(model); });
  EXPECT_EQ(model.GetNumberOfSources(), 2);
  EXPECT_EQ(model.GetParseNotes().size(), 1u);
}

TEST(OutOfMemoryTest, NuxParseFailsWholeAtEveryAllocation) {
  if (!kCanFailAllocations) GTEST_SKIP() << "allocations cannot fail under ASan";
  QVCIFDataPLO model;
  const char* text =
      "/begin SOURCE \"a raster name longer than a short string\" 1 2 3 "
      "/begin QP_BLOB 1 2 3 /end QP_BLOB /end SOURCE "
      "/begin TP_BLOB 1 2 3 4 \"a device name longer than a short string\" b c d e 0 "
      "/begin VARIABLE_NUX_CONFIG_DATA 1 VARIABLE_NUX_CONFIG_LIST 1 2 3 4 5 "
      "/end VARIABLE_NUX_CONFIG_DATA /end TP_BLOB";
  FailEveryAllocation([&] { return model.Parse_IF_DATA(nullptr, text); },
                      [&] { return Dump(model); });
  EXPECT_EQ(model.GetNumberOfSources(), 1);
}

TEST(OutOfMemoryTest, SettersFailWithoutChangeAtEveryAllocation) {
  if (!kCanFailAllocations) GTEST_SKIP() << "allocations cannot fail under ASan";
  QVCIFDataCCP parsed;
  ASSERT_EQ(parsed.Parse_IF_DATA(kText), 0);
  QVCIFDataCCP model;
  FailEveryAllocation([&] { return model.SetTPBlob(parsed.GetTPBlob()); },
                      [&] { return Dump(model); });
  FailEveryAllocation([&] { return model.AddSource(parsed.GetSourceByIdx(0)); },
                      [&] { return Dump(model); });
  QVCIFDataCCPSource source;
  FailEveryAllocation(
      [&] { return source.SetDAQListName("a source name longer than a short string"); },
      [&] { return std::string(source.GetDAQListName()); });
  EXPECT_EQ(Dump(model).find("a page name longer") != std::string::npos, true);
}

}  // namespace
