/*
 * Tests the loader layer that runs Windows-style library calls on shared objects. It covers how a
 * Windows library name maps to a shared-object file, and how LoadLibrary, GetProcAddress,
 * FreeLibrary, GetModuleHandleEx and GetModuleFileName behave when they succeed and when they
 * fail. It also checks that the last error is kept per thread. The helpers from test_libraries.h
 * find the built test libraries and report whether a library is still loaded. Several tests depend
 * on reference counting: every load of a name returns the same handle and adds one reference, and
 * the library is unloaded only when the last reference is freed. Error cases clear the last error
 * before each call, so the code that is checked comes from that call.
 */
#include "qvwin32/loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "qvwin32/resources.h"
#include "test_libraries.h"

using qvwin32_test::BinPath;
using qvwin32_test::IsLoaded;
using qvwin32_test::LoadedLibrary;

namespace {

// Reads the /proc/self/exe link into a 4096-byte buffer. readlink adds no terminator, so the
// string is built from exactly n bytes. If readlink fails (n is -1) or returns nothing, the result
// is an empty string.
std::string ProgramPath() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Reads string resource id from module into a 64-byte buffer that starts empty, so if LoadStringA
// writes nothing the result is an empty string. The count that LoadStringA returns is not used.
std::string StringOf(HMODULE module, UINT id) {
  char text[64] = "";
  LoadStringA(module, id, text, sizeof text);
  return text;
}

// The cases trace the mapping rule. A trailing .dll in any letter case is dropped, "lib" goes
// before the last path component and ".so" is appended, and any folder part is kept. Names already
// of the form lib*.so or lib*.so.N pass through unchanged. x.so has no lib prefix, so it is
// treated as a bare name and becomes libx.so.so. name.dll.bak keeps its inner .dll, because only a
// final extension is removed.
TEST(LibraryNameTest, MapsWindowsNamesToSharedObjects) {
  const struct {
    const char* windows;
    const char* mapped;
  } cases[] = {
      {"a2limport.dll", "liba2limport.so"},
      {"asap2prs.160.dll", "libasap2prs.160.so"},
      {"QVDDK_1_4.DLL", "libQVDDK_1_4.so"},
      {"noext", "libnoext.so"},
      {"dir/sub/name.Dll", "dir/sub/libname.so"},
      {"/abs/x.dll", "/abs/libx.so"},
      {"name.dll.bak", "libname.dll.bak.so"},
      {"/abs/libx.so", "/abs/libx.so"},
      {"libx.so.2", "libx.so.2"},
      {"x.so", "libx.so.so"},
  };
  // The streamed Windows name tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(QvMapLibraryName(c.windows), c.mapped) << c.windows;
}

// The Windows-style name resolves to the built shared object. The marker export returning 41 shows
// that the expected library was loaded and its code can be called.
TEST(LoadLibraryTest, LoadsByWindowsNameAndFindsExports) {
  LoadedLibrary library("qvtestres.dll");
  ASSERT_NE(library.get(), nullptr) << GetLastError();
  auto marker = reinterpret_cast<int (*)()>(GetProcAddress(library.get(), "QvTestResourceMarker"));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker(), 41);
  // A second load gives the same handle; the wide form maps the same way.
  LoadedLibrary again("qvtestres.DLL");
  EXPECT_EQ(again.get(), library.get());
  // LoadLibraryW adds another reference to the same handle, so it is freed right away to keep the
  // count balanced.
  HMODULE wide = LoadLibraryW(L"qvtestres.dll");
  EXPECT_EQ(wide, library.get());
  EXPECT_TRUE(FreeLibrary(wide));
}

// Builds a temporary folder holding a text file named libbogus.so, which is the mapped form of
// bogus.dll. Loading folder/bogus.dll therefore finds a file that is not a shared object and must
// fail with ERROR_BAD_FORMAT. folder/absent.dll finds nothing at all and gives
// ERROR_MOD_NOT_FOUND.
TEST(LoadLibraryTest, ReportsWhyALibraryCannotBeLoaded) {
  // mkdtemp replaces the six X's in place, so the array must be writable. The same array later
  // builds the paths and is passed to rmdir.
  char folder[] = "/tmp/qvloaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string bogus = std::string(folder) + "/libbogus.so";
  FILE* file = std::fopen(bogus.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("this is not a shared object\n", file);
  std::fclose(file);

  const struct {
    std::string name;
    DWORD error;
  } cases[] = {
      {"qvnosuchlibrary.dll", ERROR_MOD_NOT_FOUND},
      {std::string(folder) + "/absent.dll", ERROR_MOD_NOT_FOUND},
      {std::string(folder) + "/bogus.dll", ERROR_BAD_FORMAT},
      {"", ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Clearing the error first means a value left over from an earlier case cannot pass the check.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.name.c_str()), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  SetLastError(0);
  // A null name is rejected the same way as the empty string, with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  // The file is removed first because rmdir removes only an empty folder.
  std::remove(bogus.c_str());
  rmdir(folder);
}

// The same name exists beside the calling library and in the program's
// folder (which is also on the loader's path): the copy beside the caller wins.
TEST(LoadLibraryTest, SearchesBesideTheCallingLibraryFirst) {
  // The caller library is loaded by its path in qvtest_beside. Its QvTestLoadDep export loads
  // qvtestdep.dll by bare name from inside that library, and string 1 of the result tells which
  // copy was found.
  LoadedLibrary caller(BinPath("qvtest_beside/qvtestcaller.dll"));
  ASSERT_NE(caller.get(), nullptr) << GetLastError();
  auto load_dep =
      reinterpret_cast<BOOL (*)(HMODULE*)>(GetProcAddress(caller.get(), "QvTestLoadDep"));
  ASSERT_NE(load_dep, nullptr);
  HMODULE from_caller = nullptr;
  // The handle written through from_caller carries a reference owned by this test, which is
  // released by the FreeLibrary at the end.
  ASSERT_TRUE(load_dep(&from_caller));
  EXPECT_EQ(StringOf(from_caller, 1), "beside the caller");

  // Loaded from the test program itself, outside any library, the same bare name resolves to the
  // copy in the program folder.
  LoadedLibrary from_program("qvtestdep.dll");
  ASSERT_NE(from_program.get(), nullptr);
  EXPECT_EQ(StringOf(from_program.get(), 1), "program folder");
  EXPECT_TRUE(FreeLibrary(from_caller));
}

TEST(GetProcAddressTest, FindsOnlyTheLibrarysOwnExports) {
  LoadedLibrary plain("qvtestplain.dll");
  ASSERT_NE(plain.get(), nullptr) << GetLastError();
  EXPECT_NE(GetProcAddress(plain.get(), "QvTestPlain"), nullptr);
  // Exported by the library it depends on, so not by this one.
  for (const char* name : {"QvTestResourceMarker", "QvResourceTable", "NoSuchExport"}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(plain.get(), name), nullptr) << name;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND}) << name;
  }
  // A small integer cast to a name pointer is the ordinal form; only lookup by name is expected to
  // succeed.
  EXPECT_EQ(GetProcAddress(plain.get(), reinterpret_cast<LPCSTR>(7)), nullptr);  // an ordinal
}

// Both a null handle and the address of a stack variable must be refused with
// ERROR_INVALID_HANDLE, by FreeLibrary and by GetProcAddress alike.
TEST(FreeLibraryTest, RejectsHandlesThatAreNotLoadedLibraries) {
  int not_a_library = 0;
  for (HMODULE bad : {static_cast<HMODULE>(nullptr), reinterpret_cast<HMODULE>(&not_a_library)}) {
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(bad));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_EQ(GetProcAddress(bad, "QvTestPlain"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  }
}

// Two loads of one name share one count of two. The first FreeLibrary drops it to one and the
// library stays loaded; the second drops it to zero and unloads the library.
TEST(FreeLibraryTest, UnloadsWhenTheLastReferenceIsFreed) {
  HMODULE first = LoadLibraryA("qvtestplain.dll");
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibraryA("qvtestplain.dll");
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(IsLoaded("qvtestplain.dll"));
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(IsLoaded("qvtestplain.dll"));
}

// The address of the marker export lies inside the library, so both QvModuleFromAddress and the
// FROM_ADDRESS form map it back to the library's handle.
TEST(GetModuleHandleExTest, FindsTheLibraryOfAnAddressOrName) {
  HMODULE library = LoadLibraryA("qvtestres.dll");
  ASSERT_NE(library, nullptr);
  auto marker = reinterpret_cast<LPCSTR>(GetProcAddress(library, "QvTestResourceMarker"));
  EXPECT_EQ(QvModuleFromAddress(marker), library);

  HMODULE by_address = nullptr;
  // Without UNCHANGED_REFCOUNT this lookup takes a reference, and the end of the test depends on
  // it.
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, marker, &by_address));
  EXPECT_EQ(by_address, library);
  HMODULE by_name = nullptr;
  ASSERT_TRUE(
      GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "qvtestres.dll", &by_name));
  EXPECT_EQ(by_name, library);
  HMODULE program = nullptr;
  // A null name with UNCHANGED_REFCOUNT gives the program's own module, the same value that
  // QvThisModule returns.
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &program));
  EXPECT_EQ(program, QvThisModule());  // this test program

  // The handle taken without UNCHANGED_REFCOUNT keeps the library loaded.
  EXPECT_TRUE(FreeLibrary(library));
  // The reference from LoadLibraryA is gone, but the one taken through by_address remains.
  EXPECT_TRUE(IsLoaded("qvtestres.dll"));
  EXPECT_TRUE(FreeLibrary(by_address));
  // by_name took no reference, so freeing by_address leaves none and the library is unloaded.
  EXPECT_FALSE(IsLoaded("qvtestres.dll"));
}

// Each case starts module at a non-null value, so the check proves that a failed call writes null
// into it. A stack address belongs to no library. A null address with FROM_ADDRESS also fails,
// unlike the null name in the previous test, which gave the program.
TEST(GetModuleHandleExTest, FailsForUnknownLibrariesAndAddresses) {
  const int on_stack = 0;
  const struct {
    DWORD flags;
    LPCSTR name;
  } cases[] = {
      {0, "qvnosuchlibrary.dll"},
      {GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&on_stack)},
      {GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr},
  };
  for (const auto& c : cases) {
    HMODULE module = reinterpret_cast<HMODULE>(1);
    SetLastError(0);
    EXPECT_FALSE(GetModuleHandleExA(c.flags, c.name, &module));
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
  }
  // A null output pointer fails with ERROR_INVALID_PARAMETER rather than ERROR_MOD_NOT_FOUND.
  EXPECT_FALSE(GetModuleHandleExA(0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST(GetModuleFileNameTest, GivesTheFullPathOfALibraryOrTheProgram) {
  LoadedLibrary library("qvtestres.dll");
  ASSERT_NE(library.get(), nullptr);
  char path[4096];
  const DWORD n = GetModuleFileNameA(library.get(), path, sizeof path);
  char expected[4096];
  // realpath resolves links and relative parts, so the library path must equal the canonical path
  // of the built libqvtestres.so.
  ASSERT_NE(realpath(BinPath("libqvtestres.so").c_str(), expected), nullptr);
  EXPECT_EQ(std::string(path, n), expected);

  // With a null module the program's own path is returned. The count leaves out the terminating
  // null, so it equals the length of the /proc/self/exe string.
  EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), ProgramPath().size());
  EXPECT_EQ(path, ProgramPath());
  const std::string program = ProgramPath();
  wchar_t wide[4096];
  EXPECT_EQ(GetModuleFileNameW(nullptr, wide, 4096), program.size());
  EXPECT_EQ(std::wstring(wide), std::wstring(program.begin(), program.end()));
}

// The rows follow the Windows rule. When there is room for the terminator, the full length is
// returned and no error is set. Otherwise the path is cut to size-1 characters plus a terminator,
// size itself is returned, and the error is ERROR_INSUFFICIENT_BUFFER. For a 20-character path:
// size 21 returns 20 and keeps 20 characters; size 20 returns 20 and keeps 19; size 5 returns 5
// and keeps 4; size 1 returns 1 and keeps only the terminator.
TEST(GetModuleFileNameTest, CutsThePathToTheBufferAsWindowsDoes) {
  const std::string full = ProgramPath();
  const DWORD length = static_cast<DWORD>(full.size());
  const struct {
    DWORD size;
    DWORD result;
    DWORD error;  // 0: not set
    std::size_t kept;
  } cases[] = {
      {length + 1, length, 0, full.size()},
      {length, length, ERROR_INSUFFICIENT_BUFFER, full.size() - 1},
      {5, 5, ERROR_INSUFFICIENT_BUFFER, 4},
      {1, 1, ERROR_INSUFFICIENT_BUFFER, 0},
  };
  for (const auto& c : cases) {
    // Each buffer has eight spare '#' characters past the stated size, so any write beyond the
    // size shows at index c.size.
    std::string buffer(c.size + 8, '#');
    std::wstring wide(c.size + 8, L'#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    // c_str stops at the terminator that was written, so this compares only the kept prefix.
    EXPECT_EQ(buffer.c_str(), full.substr(0, c.kept)) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer of " << c.size;
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide.data(), c.size), c.result) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    EXPECT_EQ(wide[c.size], L'#') << c.size;
  }
  // With size 0, nothing is written and 0 is returned, so the single byte keeps its '#'.
  char untouched = '#';
  EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
}

// The main thread sets its error before the new thread starts. The new thread must see
// ERROR_SUCCESS, and the error it sets itself must not reach the main thread after join.
TEST(LastErrorTest, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seen_by_other = 1;
  std::thread other([&] {
    seen_by_other = GetLastError();
    SetLastError(ERROR_BAD_FORMAT);
  });
  other.join();
  EXPECT_EQ(seen_by_other, DWORD{ERROR_SUCCESS});
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
}

}  // namespace
