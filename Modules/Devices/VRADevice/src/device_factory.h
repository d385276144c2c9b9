// The Trivane device's entry in the calibration tool's device factory:
// HKEY_LOCAL_MACHINE\Software\quorvel\devicefactory\Trivane.
#pragma once

#include "qvwin32/com.h"

// Writes the entry: the values ProgId (the ProgID registered for the driver
// class), DeviceType (180), Description ("Trivane"), DeviceFlags (3),
// FilterString ("*.a2l") and DeviceResourceSwitchCLSID (the resource switch
// class in braces), in this order, each replacing an older value of that
// name. S_OK; the failure of ProgIDFromCLSID / StringFromCLSID unchanged (then
// nothing is written); E_FAIL when the registry cannot be opened or written
// (values written before the failure stay).
HRESULT WriteDeviceFactoryEntry();

// Deletes the Trivane key (its parent keys stay). S_OK; E_FAIL when the key
// is missing or the registry cannot be opened or written.
HRESULT DeleteDeviceFactoryEntry();
