// The progress line is drawn through the paint handler while the importing
// thread pumps its paint messages, and is cleared at the end.
#include "progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "qvddapi/qvddhost.h"
#include "qvwin32/messages.h"

namespace qvdd_cli {
namespace {

// What an importer does between keywords.
void PumpPaintMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
}

std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(ProgressLine, DrawsFromThePumpOfTheImportingThreadAndClearsAtTheEnd) {
  ASSERT_EQ(qvddapi::QvDDNew(), qvddapi::DD_OK);
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  int draws = 0;
  {
    ProgressLine line(stream, "engine.a2l", true, DictionaryObjectCount(),
                      std::chrono::milliseconds(0));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.draws() < 2 && std::chrono::steady_clock::now() < until) PumpPaintMessages();
    draws = line.draws();
  }
  EXPECT_GE(draws, 2);
  const std::string text = Contents(stream);
  EXPECT_EQ(text.rfind("\r\033[Kimporting engine.a2l  0.", 0), 0u) << text;
  EXPECT_NE(text.find(" s  0 objects"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
  // Nothing is left to paint once the line is gone.
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  std::fclose(stream);
  qvddapi::QvDDClose();
}

TEST(ProgressLine, DisabledLineNeverDraws) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    ProgressLine line(stream, "engine.a2l", false, 0, std::chrono::milliseconds(0));
    QvPostPaint();
    PumpPaintMessages();
    EXPECT_EQ(line.draws(), 0);
  }
  EXPECT_EQ(Contents(stream), "");
  std::fclose(stream);
}

TEST(ProgressLine, TextShowsTimeAndObjects) {
  EXPECT_EQ(ProgressText("big.a2l", 12.345, 1500), "importing big.a2l  12.3 s  1500 objects");
}

}  // namespace
}  // namespace qvdd_cli
