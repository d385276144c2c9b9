// Time and file-system queries.
#pragma once

#include "qvwin32/types.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

extern "C" {
// Counts per second of the high-resolution counter (nanoseconds here: 1e9).
QV_EXPORT BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// The monotonic counter.
QV_EXPORT BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// The attributes of a file or folder; INVALID_FILE_ATTRIBUTES with
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when it does not exist.
QV_EXPORT DWORD GetFileAttributesA(LPCSTR path);
QV_EXPORT DWORD GetFileAttributesW(LPCWSTR path);
}
