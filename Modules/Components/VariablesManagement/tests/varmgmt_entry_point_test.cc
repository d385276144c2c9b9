// The entry point of varmgmtmessages keeps the module handle: attach sets it,
// detach clears it, other reasons leave it, and it always reports success.
#include <gtest/gtest.h>

#include "qvwin32/dllmain.h"
#include "varmgmt_module.h"

namespace {

HINSTANCE FakeHandle(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

TEST(VarMgmtEntryPoint, AttachKeepsDetachClearsOthersLeave) {
  const HINSTANCE first = FakeHandle(0x1000);
  const HINSTANCE other = FakeHandle(0x2000);

  EXPECT_EQ(DllMain(first, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_EQ(VarMgmtModule(), first);
  for (const DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DWORD{4}, DWORD{0xFFFFFFFF}}) {
    EXPECT_EQ(DllMain(other, reason, nullptr), TRUE) << "reason " << reason;
    EXPECT_EQ(VarMgmtModule(), first) << "reason " << reason;
  }
  EXPECT_EQ(DllMain(other, DLL_PROCESS_DETACH, nullptr), TRUE);
  EXPECT_EQ(VarMgmtModule(), nullptr);
  EXPECT_EQ(DllMain(other, DLL_THREAD_ATTACH, nullptr), TRUE);
  EXPECT_EQ(VarMgmtModule(), nullptr);
}

}  // namespace
