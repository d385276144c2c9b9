/*
 * Tests string lookup in the resource tables that libraries define with QV_DEFINE_RESOURCES,
 * through LoadStringA, LoadStringW and QvLoadStringLang. The fixture loads qvtestres.dll for each
 * test. It also sets the calling thread's string language to US English before and after each
 * test, because tests change it and the setting belongs to the thread. The cases cover the choice
 * of language with fallback to the first entry, cutting the text at the buffer size without
 * splitting a multi-byte character, the size-zero form that hands out a pointer, and rejected
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "test_libraries.h"

using qvwin32_test::LoadedLibrary;

namespace {

class StringResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp keeps the test body from running when the library failed to load.
    ASSERT_NE(library_.get(), nullptr);
    QvSetThreadStringLanguage(LANG_ENGLISH_US);
  }
  // Resetting afterwards as well keeps a language set by one test from carrying into the next test
  // on the same thread.
  void TearDown() override { QvSetThreadStringLanguage(LANG_ENGLISH_US); }
  HMODULE module() const { return library_.get(); }

  // Loaded anew for each test and freed by LoadedLibrary's destructor when the fixture is
  // destroyed.
  LoadedLibrary library_{"qvtestres.dll"};
};

TEST_F(StringResourcesTest, FindsOnlyTheLibrarysOwnTable) {
  const QvResourceTable* table = QvFindResources(module());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->magic, QV_RESOURCE_MAGIC);
  // The fourth part of the file version is the 46 that resource_lib.cc gives in its version
  // resource.
  EXPECT_EQ(table->version->file_version[3], 46);
  // qvtestplain depends on qvtestres: its own lookups must not find that table.
  LoadedLibrary plain("qvtestplain.dll");
  ASSERT_NE(plain.get(), nullptr);
  // qvtestplain depends on qvtestres, so the lookup must keep to the module's own table and not
  // find its dependency's.
  EXPECT_EQ(QvFindResources(plain.get()), nullptr);
  char text[16] = "unchanged";
  // A module with no table makes LoadStringA return 0 with ERROR_RESOURCE_TYPE_NOT_FOUND, an error
  // distinct from a missing ID.
  EXPECT_EQ(LoadStringA(plain.get(), 1, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_TYPE_NOT_FOUND});
  EXPECT_EQ(QvFindResources(nullptr), nullptr);  // the test program carries none
}

TEST_F(StringResourcesTest, PrefersTheThreadsLanguageThenTheFirstEntry) {
  const struct {
    LANGID thread_language;
    UINT id;
    const char* expected;
  } cases[] = {
      {LANG_ENGLISH_US, 1, "Hello"},       {LANG_GERMAN, 1, "Hallo"},
      {LANG_FRENCH, 1, "Hallo"},  // no French entry: the first one
      {LANG_ENGLISH_US, 2, "Nur Deutsch"}, {LANG_ENGLISH_US, 57000, "a2l"},
  };
  // String 1 lists German before US English, so a thread language with no entry, such as French,
  // gets "Hallo"; string 2 exists only in German, so even a US English thread gets it.
  for (const auto& c : cases) {
    QvSetThreadStringLanguage(c.thread_language);
    char text[32] = "";
    // The return is the number of bytes copied, without the terminator.
    EXPECT_EQ(LoadStringA(module(), c.id, text, sizeof text),
              static_cast<int>(std::string(c.expected).size()));
    EXPECT_STREQ(text, c.expected) << c.id << " in " << c.thread_language;
  }
  // The language is the calling thread's own.
  QvSetThreadStringLanguage(LANG_GERMAN);
  std::string other_thread;
  // The new thread never sets a language, yet it gets "Hello" while this thread is set to German,
  // so the setting does not carry over between threads.
  std::thread([&] {
    char text[32] = "";
    LoadStringA(module(), 1, text, sizeof text);
    other_thread = text;
  }).join();
  EXPECT_EQ(other_thread, "Hello");
}

TEST_F(StringResourcesTest, LoadsOneGivenLanguageOnly) {
  char text[32] = "";
  // Returns 5, the byte length of "Hallo".
  EXPECT_EQ(QvLoadStringLang(module(), 1, LANG_GERMAN, text, sizeof text), 5);
  EXPECT_STREQ(text, "Hallo");
  const struct {
    UINT id;
    LANGID language;
    DWORD error;
  } failures[] = {
      {1, LANG_FRENCH, ERROR_RESOURCE_LANG_NOT_FOUND},
      {2, LANG_ENGLISH_US, ERROR_RESOURCE_LANG_NOT_FOUND},
      {99, LANG_ENGLISH_US, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  // Unlike LoadStringA, an ID that exists only in other languages fails with
  // ERROR_RESOURCE_LANG_NOT_FOUND; an ID with no entry at all gives ERROR_RESOURCE_NAME_NOT_FOUND.
  for (const auto& f : failures) {
    // Clearing the error first proves that each failing call sets the error itself.
    SetLastError(0);
    EXPECT_EQ(QvLoadStringLang(module(), f.id, f.language, text, sizeof text), 0) << f.id;
    EXPECT_EQ(GetLastError(), f.error) << f.id;
  }
}

TEST_F(StringResourcesTest, CutsToTheBufferAndAlwaysTerminates) {
  // String 3 is "Grüße": 7 bytes, 5 wide characters.
  const struct {
    int size;
    int copied;
    const char* text;
  } cases[] = {
      {8, 7,
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {7, 6, "Gr\xC3\xBC\xC3\x9F"},
      {6, 4, "Gr\xC3\xBC"},  // never half a character
      {4, 2, "Gr"},
      {1, 0, ""},
  };
  // The size counts the terminator, so at most size - 1 bytes are copied. With size 6 there is
  // room for 5 bytes, but the next character takes 2 bytes after the first 4, so only 4 are
  // copied.
  for (const auto& c : cases) {
    char text[16];
    // Filling with '#' lets the check at text[c.size] prove that nothing is written past the given
    // size.
    std::fill(std::begin(text), std::end(text), '#');
    EXPECT_EQ(LoadStringA(module(), 3, text, c.size), c.copied) << c.size;
    EXPECT_STREQ(text, c.text) << c.size;
    EXPECT_EQ(text[c.size], '#') << c.size;
  }
  wchar_t wide[8];
  std::fill(std::begin(wide), std::end(wide), L'#');
  // The wide form counts characters: size 4 holds three of them plus the terminator.
  EXPECT_EQ(LoadStringW(module(), 3, wide, 4), 3);
  EXPECT_EQ(std::wstring(wide), L"Gr\u00FC");
  EXPECT_EQ(wide[4], L'#');
  EXPECT_EQ(LoadStringW(module(), 3, wide, 8), 5);
  EXPECT_EQ(std::wstring(wide), L"Gr\u00FC\u00DFe");
}

TEST_F(StringResourcesTest, SizeZeroHandsOutTheReadOnlyText) {
  const char* text = nullptr;
  // With size 0, the buffer argument is taken as the address of a pointer, which receives the text
  // inside the library's table. Nothing is copied, and the return is the length.
  EXPECT_EQ(LoadStringA(module(), 57000, reinterpret_cast<LPSTR>(&text), 0), 3);
  EXPECT_STREQ(text, "a2l");
  const wchar_t* wide = nullptr;
  EXPECT_EQ(LoadStringW(module(), 3, reinterpret_cast<LPWSTR>(&wide), 0), 5);
  EXPECT_EQ(std::wstring(wide), L"Gr\u00FC\u00DFe");
}

TEST_F(StringResourcesTest, RejectsMissingStringsAndBadArguments) {
  char text[8] = "keep";
  SetLastError(0);
  // A missing ID returns 0 and leaves the buffer as it was.
  EXPECT_EQ(LoadStringA(module(), 4711, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_NAME_NOT_FOUND});
  EXPECT_STREQ(text, "keep");
  // A null buffer with a nonzero size is rejected with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(LoadStringA(module(), 1, nullptr, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(LoadStringA(module(), 1, text, -1), 0);
  int not_a_library = 0;
  // An address that is no loaded library yields 0, and the buffer keeps its text.
  EXPECT_EQ(LoadStringA(reinterpret_cast<HMODULE>(&not_a_library), 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "keep");
}

}  // namespace
