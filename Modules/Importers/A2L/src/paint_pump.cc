/*
 * Drains only WM_PAINT messages, so windows repaint while the import keeps control.
 */
#include "src/paint_pump.h"

#include "qvwin32/messages.h"

void PumpPaintMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    (void)TranslateMessage(&message);
    (void)DispatchMessageA(&message);
  }
}
