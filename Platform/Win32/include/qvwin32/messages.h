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
// Installs (or with null removes) the process's paint handler.
QV_EXPORT void QvSetPaintHandler(QvPaintHandler handler, void* context);
// Marks a repaint as pending for the calling thread (as InvalidateRect does).
// Pending repaints coalesce into one WM_PAINT.
QV_EXPORT void QvPostPaint();
// TRUE with the message in `msg` when a message in [filter_min, filter_max]
// (0, 0: any) is pending; PM_REMOVE takes it off the queue.
QV_EXPORT BOOL PeekMessageA(MSG* msg, HWND window, UINT filter_min, UINT filter_max,
                            UINT remove);
QV_EXPORT BOOL TranslateMessage(const MSG* msg);
// Calls the paint handler for a WM_PAINT; returns 0.
QV_EXPORT LRESULT DispatchMessageA(const MSG* msg);
}
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
