// The class and library identifiers the Trivane device server deals with.
#pragma once

#include "qvwin32/types.h"

// The device's driver class (served by another component):
// {6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}
constexpr CLSID CLSID_TrivaneDeviceDriver = {
    0x6798788B, 0x26B5, 0x4AC3, {0x94, 0xC3, 0x9F, 0x84, 0xDE, 0xB6, 0xAB, 0x1D}};

// The device's resource switch class (served by another component):
// {1D5EB087-2522-4A12-9418-8D9FD54926D5}
constexpr CLSID CLSID_TrivaneResourceSwitch = {
    0x1D5EB087, 0x2522, 0x4A12, {0x94, 0x18, 0x8D, 0x9F, 0xD5, 0x49, 0x26, 0xD5}};

// The library's own type library TRIVANEDEVICELib:
// {90AA7AA6-6247-4D68-9CC6-89D6372DF445}
constexpr GUID LIBID_TRIVANEDEVICELib = {
    0x90AA7AA6, 0x6247, 0x4D68, {0x9C, 0xC6, 0x89, 0xD6, 0x37, 0x2D, 0xF4, 0x45}};
