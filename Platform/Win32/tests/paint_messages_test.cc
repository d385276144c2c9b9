#include "qvwin32/messages.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts the calls of the paint handler; removes the handler and every
// pending paint of this thread around each test.
class PaintMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    QvSetPaintHandler(nullptr, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static void CountPaint(void* context) { ++*static_cast<int*>(context); }

  // The importers' pump: dispatches every pending paint message.
  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  int paints_ = 0;
};

TEST_F(PaintMessagesTest, PumpDispatchesOnePaintForManyPosts) {
  QvSetPaintHandler(CountPaint, &paints_);
  Pump();
  EXPECT_EQ(paints_, 0);
  QvPostPaint();
  QvPostPaint();
  QvPostPaint();
  Pump();
  EXPECT_EQ(paints_, 1);
  Pump();
  EXPECT_EQ(paints_, 1);
}

TEST_F(PaintMessagesTest, PeekHonoursTheFilterAndTheRemoveFlag) {
  QvPostPaint();
  MSG msg{};
  const struct {
    UINT min;
    UINT max;
    BOOL seen;
  } filters[] = {
      {WM_PAINT, WM_PAINT, TRUE}, {0, 0, TRUE}, {1, 0x100, TRUE}, {0x10, 0x20, FALSE},
      {1, WM_PAINT - 1, FALSE},
  };
  for (const auto& f : filters)
    EXPECT_EQ(PeekMessageA(&msg, nullptr, f.min, f.max, PM_NOREMOVE), f.seen) << f.min;
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0x10, 0x20, PM_REMOVE));  // filtered out: stays
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintMessagesTest, DispatchCallsTheHandlerForPaintsOnly) {
  QvSetPaintHandler(CountPaint, &paints_);
  MSG msg{};
  msg.message = WM_PAINT;
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(paints_, 1);
  msg.message = 0x0100;  // a key message
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
  EXPECT_EQ(paints_, 1);
  QvSetPaintHandler(nullptr, nullptr);
  msg.message = WM_PAINT;
  EXPECT_EQ(DispatchMessageA(&msg), 0);  // no handler: nothing happens
  EXPECT_EQ(paints_, 1);
}

// A paint posted by another thread (a progress timer, say) is pumped by the
// thread that installed the handler, as a window's paints go to its owner.
TEST_F(PaintMessagesTest, PaintsGoToTheThreadThatOwnsTheHandler) {
  QvSetPaintHandler(CountPaint, &paints_);
  BOOL other_saw_paint = TRUE;
  std::thread([&] {
    QvPostPaint();
    MSG msg;
    other_saw_paint = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }).join();
  EXPECT_FALSE(other_saw_paint);
  Pump();
  EXPECT_EQ(paints_, 1);
}

TEST_F(PaintMessagesTest, WithoutAHandlerAPaintStaysWithThePostingThread) {
  BOOL other_saw_own_paint = FALSE;
  std::thread([&] {
    QvPostPaint();
    MSG msg;
    other_saw_own_paint = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  }).join();
  EXPECT_TRUE(other_saw_own_paint);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

}  // namespace
