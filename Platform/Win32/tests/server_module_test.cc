/*
 * Checks the application object and the COM server module. The global TestApp is handed to
 * QV_AFX_DLL_APP, and the first tests expect its InitInstance to have run once at load, with the
 * instance handle already set, before any test body runs. CComModule is checked for its lock count
 * and for handing out class objects only from the map given to Init, and only between Init and
 * Term. The type library test works on a TempRegistry, so the keys it writes land in a file of its
 * own. It writes a text-form .tlb beside the program for RegisterTypeLib to find.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "qvwin32/afx.h"
#include "qvwin32/atl.h"
#include "qvwin32/registry.h"
#include "qvwin32/text.h"
#include "temp_registry.h"

// The test program's own application object, as a library would define it.
class TestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // Counting the calls lets the test prove InitInstance ran exactly once, not once per use of
    // the application object.
    ++init_calls;
    // Recording the handle during InitInstance shows it was already set when startup called in,
    // not only later.
    instance_at_init = m_hInstance;
    return TRUE;
  }
  int init_calls = 0;
  HINSTANCE instance_at_init = nullptr;
};
TestApp theApp;
// Ties theApp to the library's startup, so AfxGetApp must return this object, as the first test
// checks.
QV_AFX_DLL_APP(theApp);

namespace {

constexpr CLSID kServed = {
    0x1D5EB087, 0x2522, 0x4A12, {0x94, 0x18, 0x8D, 0x9F, 0xD5, 0x49, 0x26, 0xD5}};
constexpr CLSID kOther = {
    0x6798788B, 0x26B5, 0x4AC3, {0x94, 0xC3, 0x9F, 0x84, 0xDE, 0xB6, 0xAB, 0x1D}};

// Only its address matters: GetServedClassObject hands it out, so the test can tell the object
// came through the map's function.
int class_object_token = 0;
// Ignores the requested interface and always succeeds, which is enough to check that lookup goes
// by class ID.
HRESULT GetServedClassObject(REFIID, void** object) {
  *object = &class_object_token;
  return S_OK;
}

TEST(ApplicationObjectTest, StartedAtLoadWithItsOwnHandle) {
  EXPECT_EQ(theApp.init_calls, 1);
  EXPECT_NE(theApp.instance_at_init, nullptr);
  EXPECT_EQ(theApp.m_hInstance, AfxGetInstanceHandle());
  EXPECT_EQ(AfxGetApp(), &theApp);
}

TEST(ApplicationObjectTest, CountedObjectsKeepTheLibrary) {
  // Each lock below is matched by an unlock, so the count ends where it started and later tests
  // again see S_OK.
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
  AfxOleLockApp();
  AfxOleLockApp();
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
  AfxOleUnlockApp();
  // One unlock of two leaves one lock held, so unloading is still refused until the last unlock.
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
  AfxOleUnlockApp();
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
}

TEST(ServerModuleTest, LockCount) {
  // Each CComModule has its own count starting at 0; Lock and Unlock return the new value, here 0
  // to 1 to 2 and back to 1.
  CComModule module;
  EXPECT_EQ(module.GetLockCount(), 0);
  EXPECT_EQ(module.Lock(), 1);
  EXPECT_EQ(module.Lock(), 2);
  EXPECT_EQ(module.Unlock(), 1);
  EXPECT_EQ(module.GetLockCount(), 1);
}

TEST(ServerModuleTest, ServesOnlyTheClassesOfItsMap) {
  // Two local maps: map serves one class and empty_map none, so one module can be started again
  // with a different map.
  BEGIN_OBJECT_MAP(map)
  OBJECT_ENTRY(kServed, GetServedClassObject)
  END_OBJECT_MAP()
  BEGIN_OBJECT_MAP(empty_map)
  END_OBJECT_MAP()

  CComModule module;
  ASSERT_EQ(module.Init(map, AfxGetInstanceHandle()), S_OK);
  void* object = nullptr;
  EXPECT_EQ(module.GetClassObject(kServed, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, &class_object_token);
  // A class outside the map fails and also clears the out pointer, which still held the token from
  // the call before.
  EXPECT_EQ(module.GetClassObject(kOther, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  // A null out pointer is refused with E_POINTER even for a class the map serves.
  EXPECT_EQ(module.GetClassObject(kServed, IID_IUnknown, nullptr), E_POINTER);

  module.Term();  // serves nothing once stopped
  EXPECT_EQ(module.GetClassObject(kServed, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
  // Term leaves the module reusable: Init may run again, here with a map that serves nothing.
  ASSERT_EQ(module.Init(empty_map, AfxGetInstanceHandle()), S_OK);
  EXPECT_EQ(module.GetClassObject(kServed, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
  // A null instance handle is refused whatever the map.
  EXPECT_EQ(module.Init(empty_map, nullptr), E_INVALIDARG);
}

TEST(ServerModuleTest, TypeLibraryRegistrationNeedsInit) {
  CComModule module;
  // Before Init both calls are refused with E_UNEXPECTED instead of looking for a library.
  EXPECT_EQ(module.RegisterTypeLib(), E_UNEXPECTED);
  EXPECT_EQ(module.UnRegisterTypeLib(), E_UNEXPECTED);
}

// The program is no library with resources, so the module falls back to the
// ".tlb" file of the same path, registers that file and names the program's
// folder as help folder.
TEST(ServerModuleTest, RegistersTheTypeLibraryFileBesideTheModule) {
  TempRegistry registry;
  CComModule module;
  // A null map serves no classes, but the module still gets the instance handle that leads it to
  // the program's path.
  ASSERT_EQ(module.Init(nullptr, AfxGetInstanceHandle()), S_OK);
  char program[4096];
  // The returned length excludes the terminating null, so path is built from exactly that many
  // characters.
  const DWORD length = GetModuleFileNameA(AfxGetInstanceHandle(), program, sizeof program);
  ASSERT_GT(length, 0u);
  const std::string path(program, length);
  const std::string tlb = path + ".tlb";  // the program's name has no extension
  // With no file beside the program the fallback finds nothing and reports TYPE_E_CANTLOADLIBRARY.
  EXPECT_EQ(module.RegisterTypeLib(), TYPE_E_CANTLOADLIBRARY);  // no file yet

  {
    std::FILE* file = std::fopen(tlb.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The text form needs the header line plus name, libid and version; helpstring is optional.
    std::fputs(
        "QVTYPELIB 1\nname = ProgramLib\nlibid = {90AA7AA6-6247-4D68-9CC6-89D6372DF445}\n"
        "version = 1.0\nhelpstring = beside the program\n",
        file);
    std::fclose(file);
  }
  // The registry key is read between registering and unregistering, because UnRegisterTypeLib
  // removes it.
  const HRESULT registered = module.RegisterTypeLib();
  HKEY key = nullptr;
  wchar_t text[4096] = L"";
  DWORD size = sizeof text;
  // The path is built from the file's libid, its version 1.0 and lcid 0, the value used when the
  // file names none.
  const LSTATUS opened = RegOpenKeyExW(
      HKEY_CLASSES_ROOT, L"TypeLib\\{90AA7AA6-6247-4D68-9CC6-89D6372DF445}\\1.0\\0\\win32", 0,
      KEY_READ, &key);
  if (opened == ERROR_SUCCESS) {
    (void)RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
  }
  const HRESULT unregistered = module.UnRegisterTypeLib();
  // A second unregister finds nothing left and reports TYPE_E_LIBNOTREGISTERED rather than S_OK.
  const HRESULT again = module.UnRegisterTypeLib();
  std::remove(tlb.c_str());

  EXPECT_EQ(registered, S_OK);
  EXPECT_EQ(opened, ERROR_SUCCESS);
  EXPECT_EQ(QvNarrow(text), tlb);
  EXPECT_EQ(unregistered, S_OK);
  EXPECT_EQ(again, TYPE_E_LIBNOTREGISTERED);
}

}  // namespace
