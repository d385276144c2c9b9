// Host side of the variable-description view: the COM objects through which
// a device driver's IF_DATA readers see a module or a memory segment of the
// current dictionary (interfaces in vardesc/qvvardesc.h, rules in
// docs/com-view.md).
#pragma once

#include <cstdint>

#include "qvddapi/ddtypes.h"

struct IUnknown;

namespace qvddapi {

// An IUnknown for object `handle` of the current dictionary, with one
// reference for the caller: a module answers IDDModule, a memory segment
// IDDMemorySegment, any other object (the root, a variable) neither.
// DD_ERR_INVALID_ARGUMENT for a null `object`, DD_ERR_INVALID_HANDLE when
// the object does not exist (*object null). The object and everything reached
// through it stop working (RPC_E_DISCONNECTED) once the dictionary is
// replaced or closed (QvDDNew, QvDDOpen, QvDDClose) or the object is deleted.
DDStatus QvDDGetVarDescObject(DDHandle handle, IUnknown** object);
// View objects alive now, of every dictionary (for leak checks).
std::uint32_t QvDDLiveViewObjects();

}  // namespace qvddapi
