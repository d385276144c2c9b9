// The parameter record that a host hands to an importer plug-in's entry
// `Import(count, parameters)`: an array of `count` records, each naming one
// parameter and its value. The texts belong to the host and stay valid for the
// duration of the call; the plug-in copies what it keeps.
//
// Layout: the fields are declared in the order of the plug-in interface. On a
// 32-bit build the record is 16 bytes, little-endian: name at offset 0, type
// at 4, two unused bytes at 6, length at 8, value at 12 (checked below). On a
// 64-bit build the two pointers are 8 bytes each, so the record is 24 bytes
// (name 0, type 8, unused 10, length 12, value 16); host and plug-in are built
// alike, so both see the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Type codes of a parameter value.
enum : std::uint16_t {
  kQVPluginText8 = 0x405C,   // 8-bit text of `length` bytes (UTF-8 here)
  kQVPluginText16 = 0x405D,  // UTF-16 text of `length` bytes
};

// The value field: a pointer to the value, or, for a parameter whose value is
// a 32-bit number (the A2L importer's "mode"), the number itself held in the
// field's first four bytes. A host setting a number clears the field first.
union QVPluginValue {
  const void* pointer;
  std::int32_t number;
};

struct QVPluginParameter {
  const char* name;      // zero-terminated 8-bit text, compared without case
  std::uint16_t type;    // kQVPluginText8, kQVPluginText16 or another code
  std::uint16_t unused;  // not read
  std::uint32_t length;  // length of the value in bytes
  QVPluginValue value;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(QVPluginParameter) == 16);
static_assert(offsetof(QVPluginParameter, type) == 4);
static_assert(offsetof(QVPluginParameter, length) == 8);
static_assert(offsetof(QVPluginParameter, value) == 12);
#endif

}  // extern "C"
