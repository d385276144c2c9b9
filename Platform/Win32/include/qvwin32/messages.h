// The calling thread's window-message queue, paint messages only.
//
// The host installs a paint handler and posts a paint message when its
// windows (or its progress line) need redrawing; long-running library code
// calls PeekMessage/DispatchMessage for WM_PAINT to let that happen. Checking
// an empty queue costs one relaxed atomic load.
#pragma once

#include "qvwin32/types.h"

struct QvWindow;
using HWND = QvWindow*;

constexpr UINT WM_PAINT = 0x000F;
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct POINT {
  LONG x;
  LONG y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Called for each dispatched paint message, on the thread that dispatches it.
using QvPaintHandler = void (*)(void* context);

extern "C" {
// Installs (or with null removes) the process's paint handler. The calling
// thread becomes the owner of the painted "window": its queue receives the
// paints posted from now on.
QV_EXPORT void QvSetPaintHandler(QvPaintHandler handler, void* context);
// Marks a repaint as pending (as InvalidateRect does), from any thread: for
// the handler's owner thread, or for the calling thread when no handler is
// installed. Pending repaints of one thread coalesce into one WM_PAINT.
QV_EXPORT void QvPostPaint();
// TRUE with the message in `msg` when a message in [filter_min, filter_max]
// (0, 0: any) is pending for the calling thread; PM_REMOVE takes it off the
// queue (painting it is what validates the window here). Paint messages
// belong to no window: a non-null `window` matches none. FALSE otherwise.
QV_EXPORT BOOL PeekMessageA(MSG* msg, HWND window, UINT filter_min, UINT filter_max, UINT remove);
// FALSE: only key messages translate, and the queue holds paints only.
QV_EXPORT BOOL TranslateMessage(const MSG* msg);
// Calls the paint handler (outside any lock: it may post again) for a
// WM_PAINT; other messages and a missing handler do nothing. Returns 0.
QV_EXPORT LRESULT DispatchMessageA(const MSG* msg);
}
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
