/*
 * Tests LoadTypeLib on the two inputs it accepts: a line-based text file headed "QVTYPELIB 1", and
 * a shared library that carries a type library in its resources. AttributesOf and DocumentationOf
 * copy out what GetLibAttr and GetDocumentation return and free the originals, so the tests
 * compare plain values. Text files are written into a TempFolder that is removed at the end of
 * each test, and the fixture library comes from the build's binary folder. The failure test
 * expects TYPE_E_CANTLOADLIBRARY and a nulled out pointer for each listed bad file.
 */
#include <string>

#include <gtest/gtest.h>

#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/text.h"
#include "temp_registry.h"

namespace {

constexpr GUID kLibId = {
    0x90AA7AA6, 0x6247, 0x4D68, {0x9C, 0xC6, 0x89, 0xD6, 0x37, 0x2D, 0xF4, 0x45}};
constexpr GUID kFixtureLibId = {
    0x1C3B5E0F, 0x7A21, 0x4D3E, {0x8B, 0x52, 0x0E, 0x6F, 0x91, 0xA4, 0x3C, 0x27}};
// Its resources hold the type library whose attributes ReadsTheResourceOfALibraryAndHoldsIt
// expects.
constexpr char kFixtureLibrary[] = QV_BIN_DIR "/libqvwin32_typelib_fixture.so";

// The attributes of a loaded type library.
TLIBATTR AttributesOf(ITypeLib* typelib) {
  TLIBATTR* attr = nullptr;
  EXPECT_EQ(typelib->GetLibAttr(&attr), S_OK);
  // If GetLibAttr failed, the EXPECT has already recorded it; returning a value-initialized
  // TLIBATTR lets the caller's checks fail instead of reading through a null pointer.
  if (attr == nullptr) return {};
  // The copy is taken before ReleaseTLibAttr, because that call gives the structure back to the
  // type library.
  const TLIBATTR copy = *attr;
  typelib->ReleaseTLibAttr(attr);
  return copy;
}

// Name and help string of the library itself ("(none)" for a null text).
std::pair<std::wstring, std::wstring> DocumentationOf(ITypeLib* typelib) {
  wchar_t* name = nullptr;
  wchar_t* doc = nullptr;
  // Index -1 asks for the documentation of the library itself rather than of one of its type
  // infos.
  EXPECT_EQ(typelib->GetDocumentation(-1, &name, &doc), S_OK);
  std::pair<std::wstring, std::wstring> result{name ? name : L"(none)", doc ? doc : L"(none)"};
  // Both strings are freed after being copied into result; CoTaskMemFree also takes null, so a
  // missing text needs no check.
  CoTaskMemFree(name);
  CoTaskMemFree(doc);
  return result;
}

TEST(TypeLibLoadTest, ReadsTheTextForm) {
  TempFolder folder;
  // The text covers what the parser must tolerate: a comment line, a CRLF line end, a blank line,
  // spaces around keys and values, and a lowercase GUID.
  const std::string path = folder.Write("device.tlb",
                                        "QVTYPELIB 1\n"
                                        "# the device's library\r\n"
                                        "name = TRIVANEDEVICELib\n"
                                        "  libid = {90aa7aa6-6247-4d68-9cc6-89d6372df445}  \n"
                                        "\n"
                                        "version = 1.10\n"
                                        "lcid = 0x409\n"
                                        "syskind = win64\n"
                                        "flags = 12\n"
                                        "helpstring = TrivaneDevice 1.0 Type Library\n");
  ITypeLib* typelib = nullptr;
  ASSERT_EQ(LoadTypeLib(QvWiden(path).c_str(), &typelib), S_OK);
  const TLIBATTR attr = AttributesOf(typelib);
  EXPECT_TRUE(attr.guid == kLibId);
  EXPECT_EQ(attr.wMajorVerNum, 1);
  // "1.10" gives minor version 10, not 1, because the two parts are read as separate integers.
  EXPECT_EQ(attr.wMinorVerNum, 10);
  // lcid is written in hex and flags in decimal (12), and both are read as numbers.
  EXPECT_EQ(attr.lcid, 0x409u);
  EXPECT_EQ(attr.syskind, SYS_WIN64);
  EXPECT_EQ(attr.wLibFlags, 12);
  EXPECT_EQ(DocumentationOf(typelib),
            std::make_pair(std::wstring(L"TRIVANEDEVICELib"),
                           std::wstring(L"TrivaneDevice 1.0 Type Library")));
  // The text form declares no types, so the count is 0 and index 0 is not found.
  EXPECT_EQ(typelib->GetTypeInfoCount(), 0u);
  EXPECT_EQ(typelib->GetDocumentation(0, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
  typelib->Release();
}

TEST(TypeLibLoadTest, TextFormDefaults) {
  TempFolder folder;
  const std::string path =
      folder.Write("min.tlb",
                   "QVTYPELIB 1\nname=MinLib\nlibid={90AA7AA6-6247-4D68-9CC6-89D6372DF445}\n"
                   "version=3.0");  // no final line feed
  ITypeLib* typelib = nullptr;
  // The last line has no line feed but is still read; the keys left out take defaults: lcid 0,
  // syskind win32, flags 0 and a null help string.
  ASSERT_EQ(LoadTypeLib(QvWiden(path).c_str(), &typelib), S_OK);
  const TLIBATTR attr = AttributesOf(typelib);
  EXPECT_EQ(attr.wMajorVerNum, 3);
  EXPECT_EQ(attr.lcid, 0u);
  EXPECT_EQ(attr.syskind, SYS_WIN32);
  EXPECT_EQ(attr.wLibFlags, 0);
  // A missing helpstring comes back as a null pointer, which DocumentationOf turns into "(none)".
  EXPECT_EQ(DocumentationOf(typelib).second, L"(none)");
  typelib->Release();
}

TEST(TypeLibLoadTest, CountsReferencesAndAnswersItsInterfaces) {
  TempFolder folder;
  const std::string path = folder.Write(
      "a.tlb", "QVTYPELIB 1\nname=A\nlibid={90AA7AA6-6247-4D68-9CC6-89D6372DF445}\nversion=1.0\n");
  ITypeLib* typelib = nullptr;
  ASSERT_EQ(LoadTypeLib(QvWiden(path).c_str(), &typelib), S_OK);
  void* object = nullptr;
  ASSERT_EQ(typelib->QueryInterface(IID_IUnknown, &object), S_OK);
  // The IUnknown query returns the type library's own pointer; each successful query adds a
  // reference.
  EXPECT_EQ(object, static_cast<void*>(typelib));
  ASSERT_EQ(typelib->QueryInterface(IID_ITypeLib, &object), S_OK);
  // Setting object to a non-null value lets the next check prove that a failed query clears it.
  object = &object;
  EXPECT_EQ(typelib->QueryInterface(kLibId, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(typelib->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // Loading gave 1 reference and the two successful queries made 3, so AddRef returns 4, and four
  // Releases bring the count to 0.
  EXPECT_EQ(typelib->AddRef(), 4u);
  EXPECT_EQ(typelib->Release(), 3u);
  EXPECT_EQ(typelib->Release(), 2u);
  EXPECT_EQ(typelib->Release(), 1u);
  EXPECT_EQ(typelib->Release(), 0u);  // freed here (the sanitizer build checks)
}

TEST(TypeLibLoadTest, ReadsTheResourceOfALibraryAndHoldsIt) {
  ITypeLib* typelib = nullptr;
  ASSERT_EQ(LoadTypeLib(QvWiden(kFixtureLibrary).c_str(), &typelib), S_OK);
  const TLIBATTR attr = AttributesOf(typelib);
  EXPECT_TRUE(attr.guid == kFixtureLibId);
  EXPECT_EQ(attr.wMajorVerNum, 2);
  EXPECT_EQ(attr.wMinorVerNum, 1);
  EXPECT_EQ(attr.lcid, 0x409u);
  EXPECT_EQ(attr.syskind, SYS_WIN64);
  EXPECT_EQ(attr.wLibFlags, 8);
  EXPECT_EQ(DocumentationOf(typelib),
            std::make_pair(std::wstring(L"FIXTURELib"), std::wstring(L"Fixture 2.1 Type Library")));
  // The library stays loaded while the type library is held.
  HMODULE module = nullptr;
  // With GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT the lookup adds no reference of its own, so
  // success shows that the held type library keeps the fixture loaded.
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 "qvwin32_typelib_fixture.dll", &module));
  typelib->Release();
}

TEST(TypeLibLoadTest, FailsWhenNoTypeLibraryIsThere) {
  TempFolder folder;
  const std::string header = "QVTYPELIB 1\n";
  const std::string libid = "libid = {90AA7AA6-6247-4D68-9CC6-89D6372DF445}\n";
  const std::string rest = "name = A\nversion = 1.0\n";
  // Each case differs from a valid file in one point, so the failure can be blamed on that point
  // alone.
  const std::string cases[] = {
      "",                                                // empty file
      "not a type library\n",                            // neither text form nor library
      "QVTYPELIB 2\n" + libid + rest,                    // unknown format version
      header + rest,                                     // libid missing
      header + libid + "version = 1.0\n",                // name missing
      header + libid + "name = A\n",                     // version missing
      header + libid + rest + "name = B\n",              // key given twice
      header + libid + rest + "nmae = B\n",              // unknown key
      header + libid + rest + "helpstring\n",            // no '='
      header + libid + "name = A\nversion = 1\n",        // no minor version
      header + libid + "name = A\nversion = 65536.0\n",  // out of range
      header + libid + "name = A\nversion = -1.0\n",
      header + libid + rest + "syskind = win99\n",
      header + libid + rest + "flags = 0x10000\n",
      header + libid + rest + "lcid = 12ab\n",
      header + "libid = {90AA7AA6-6247-4D68-9CC6-89D6372DF44}\n" + rest,  // short GUID
      header + "name = \n" + libid + "version = 1.0\n",                   // empty name
  };
  int index = 0;
  for (const std::string& text : cases) {
    // Every case gets its own file name, so no case reads a file left by another.
    const std::string path = folder.Write("case" + std::to_string(index++) + ".tlb", text);
    // typelib starts non-null, so the check below proves that a failed load writes null.
    ITypeLib* typelib = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(LoadTypeLib(QvWiden(path).c_str(), &typelib), TYPE_E_CANTLOADLIBRARY) << text;
    EXPECT_EQ(typelib, nullptr) << text;
  }
  ITypeLib* typelib = nullptr;
  EXPECT_EQ(LoadTypeLib(QvWiden(folder.path() + "/missing.tlb").c_str(), &typelib),
            TYPE_E_CANTLOADLIBRARY);
  // A folder path is no file and fails like a missing one.
  EXPECT_EQ(LoadTypeLib(QvWiden(folder.path()).c_str(), &typelib), TYPE_E_CANTLOADLIBRARY);
  // A library without a type library in its resources (the stand-ins themselves).
  EXPECT_EQ(LoadTypeLib(QvWiden(QV_BIN_DIR "/libqvwin32.so").c_str(), &typelib),
            TYPE_E_CANTLOADLIBRARY);
  // A null path or a null out pointer gives E_INVALIDARG rather than TYPE_E_CANTLOADLIBRARY.
  EXPECT_EQ(LoadTypeLib(nullptr, &typelib), E_INVALIDARG);
  EXPECT_EQ(LoadTypeLib(L"x.tlb", nullptr), E_INVALIDARG);
}

}  // namespace
