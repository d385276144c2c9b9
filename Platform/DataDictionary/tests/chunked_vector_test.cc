// The containers of the object store: elements of the chunked vector and
// names of the name arena keep their values and their addresses as they
// grow; a compact list keeps its records in order through growth, insertion,
// removal and copies; a pooled value keeps its bytes in place or on the heap.
#include "chunked_vector.h"
#include "name_arena.h"
#include "pooled_bytes.h"
#include "compact_list.h"
#include "property_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChunkedVector, ElementsStayInPlaceAcrossChunks) {
  qvdd::ChunkedVector<std::string> v;
  std::vector<const std::string*> addresses;
  // Past two chunk boundaries; texts longer than a short string own memory.
  constexpr std::size_t kCount = 20000;
  for (std::size_t i = 0; i < kCount; ++i) {
    v.push_back("element number " + std::to_string(i));
    addresses.push_back(&v[i]);
  }
  v.resize(kCount + 5);
  v.resize(3);  // never shrinks
  ASSERT_EQ(v.size(), kCount + 5);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(&v[i], addresses[i]) << i;
    EXPECT_EQ(v[i], "element number " + std::to_string(i)) << i;
  }
  EXPECT_TRUE(v[kCount + 4].empty());
  const auto& constant = v;
  EXPECT_EQ(constant[8192], "element number 8192");
}

// A sparse range makes only the chunks used; elements made later are
// default, the vector grows on past it, and ASan sees every owned text freed.
TEST(ChunkedVector, SparseRangeMakesOnlyTheChunksUsed) {
  qvdd::ChunkedVector<std::string> v;
  for (int i = 0; i < 10; ++i) v.push_back("first chunk element " + std::to_string(i));
  v.reserve_sparse(50000);  // the first chunk is filled, the others are left unmade
  ASSERT_EQ(v.size(), 50000u);
  EXPECT_TRUE(v.present(8191));
  EXPECT_TRUE(v[8191].empty());
  EXPECT_FALSE(v.present(8192));
  EXPECT_FALSE(v.present(49999));
  v.materialize(20000);
  EXPECT_TRUE(v.present(16384));
  EXPECT_FALSE(v.present(24576));
  v[20000] = "a text long enough to own memory of its own";
  v.push_back("past the sparse range, in its last chunk");
  EXPECT_TRUE(v.present(49999));
  EXPECT_EQ(v[50000], "past the sparse range, in its last chunk");
  EXPECT_FALSE(v.present(24576));
  v.reserve_sparse(60000);  // the last made chunk is filled first
  EXPECT_TRUE(v[57343].empty());
  EXPECT_FALSE(v.present(57344));
}

TEST(NameArena, NamesKeepTheirBytesAcrossBlocks) {
  qvdd::NameArena arena;
  std::vector<std::pair<std::string, std::string_view>> kept;
  // Short names over several blocks, with big ones (own blocks) in between
  // and names of the longest length an object may have.
  for (std::size_t i = 0; i < 12000; ++i) {
    std::string text = "name " + std::to_string(i);
    if (i % 1000 == 7) text.assign(20000 + i, static_cast<char>('a' + i % 26));
    if (i % 1000 == 9) text.assign(1024, 'z');
    kept.emplace_back(text, arena.Add(text));
  }
  for (const auto& [text, view] : kept) ASSERT_EQ(view, text);
  // The empty name is an empty text, never a null pointer.
  const std::string_view empty = arena.Add("");
  EXPECT_TRUE(empty.empty());
  EXPECT_NE(empty.data(), nullptr);
}

TEST(CompactList, KeepsRecordsInOrderThroughGrowthRemovalAndCopies) {
  qvdd::CompactList<qvdd::Prop> list;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    qvdd::Prop p(i % 7, i);
    p.type = qvdd::PType::Int32;
    p.value.i = -static_cast<std::int64_t>(i);
    list.Append(p);
  }
  qvdd::CompactList<qvdd::Prop> copy = list;
  list.EraseIf([](const qvdd::Prop& p) { return p.name == 3; });
  auto check = [](const qvdd::CompactList<qvdd::Prop>& l, bool without3) {
    std::uint32_t expected = 0, count = 0;
    for (const qvdd::Prop& p : l) {
      while (without3 && expected % 7 == 3) ++expected;
      ASSERT_EQ(p.index, expected);
      EXPECT_EQ(p.name, expected % 7);
      EXPECT_EQ(p.type, qvdd::PType::Int32);
      EXPECT_EQ(p.value.i, -static_cast<std::int64_t>(expected));
      ++expected;
      ++count;
    }
    EXPECT_EQ(count, l.size());
  };
  check(list, true);
  check(copy, false);  // the copy owns its records
  EXPECT_EQ(copy.size(), 1000u);
  qvdd::CompactList<qvdd::Prop> moved = std::move(copy);
  EXPECT_EQ(moved.size(), 1000u);
  moved.Release();
  EXPECT_TRUE(moved.empty());
}

TEST(CompactList, InsertsAndErasesAtAnyPosition) {
  qvdd::CompactList<std::uint32_t> list;
  std::vector<std::uint32_t> expected;
  // Front, middle and end, across several growths of the block.
  for (std::uint32_t i = 0; i < 300; ++i) {
    const std::uint32_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? list.size() / 2 : list.size();
    list.Insert(at, i);
    expected.insert(expected.begin() + at, i);
  }
  for (std::uint32_t at : {0u, 150u, 297u}) {
    list.Erase(at);
    expected.erase(expected.begin() + at);
  }
  EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), expected);
  EXPECT_EQ(list.back(), expected.back());
  list.Assign(expected.data(), expected.data() + 2);
  EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()),
            std::vector<std::uint32_t>(expected.begin(), expected.begin() + 2));
}

TEST(PooledBytes, KeepsEveryLengthInPlaceOrOnTheHeap) {
  // Around the 15 bytes kept in place, with zero bytes inside.
  const std::string long_text(100, 'x');
  const std::string cases[] = {"",
                               "a",
                               std::string("a\0b", 3),
                               std::string(14, 'c'),
                               std::string(15, 'd'),
                               std::string(16, 'e'),
                               long_text};
  for (const std::string& first : cases) {
    for (const std::string& second : cases) {
      qvdd::PooledBytes value;
      value.Assign(first);
      ASSERT_EQ(value.view(), first);
      value.Assign(second);  // replaces in place or on the heap either way
      ASSERT_EQ(value.view(), second) << first.size() << " then " << second.size();
      qvdd::PooledBytes moved(std::move(value));
      EXPECT_EQ(moved.view(), second);
      EXPECT_TRUE(value.view().empty());  // NOLINT(bugprone-use-after-move)
      moved.Clear();
      EXPECT_TRUE(moved.view().empty());
    }
  }
}

}  // namespace
