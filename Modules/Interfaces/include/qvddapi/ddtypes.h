// Basic types of the data dictionary API: handles, statuses, object kinds and
// message types. Every call of the API returns a DDStatus (0 = success) or an
// object wrapper that is invalid on failure.
#pragma once

#include <cstdint>

namespace qvddapi {

// Identifier of one object of the dictionary. The root has handle 0; handles
// are never reused within one dictionary, also not after a deletion.
using DDHandle = std::uint32_t;
inline constexpr DDHandle kDDNoHandle = 0xFFFFFFFFu;
inline constexpr DDHandle kDDRootHandle = 0;

// Result of an API call. The numbers are part of the API and never change.
using DDStatus = std::uint16_t;
enum : DDStatus {
  DD_OK = 0,
  DD_ERR_INVALID_HANDLE = 5001,     // the wrapper is empty or its object does not exist
  DD_ERR_WRONG_KIND = 5002,         // the object is not of the kind the call needs
  DD_ERR_NOT_FOUND = 5003,          // no child or property of that name (or index)
  DD_ERR_INVALID_ARGUMENT = 5004,   // null or empty name, bad index, null output pointer
  DD_ERR_OUT_OF_MEMORY = 5005,      // an allocation failed; nothing was changed
  DD_ERR_CYCLE = 5006,              // a move or copy into the object's own subtree
  DD_ERR_ROOT = 5007,               // the root cannot be deleted, renamed, moved or copied
  DD_ERR_TYPE_MISMATCH = 5008,      // the property exists with another value type
  DD_ERR_NO_CONTAINER = 5009,       // a standard container (e.g. "Subsystems") is missing
  DD_ERR_NAME_TOO_LONG = 5010,      // a name longer than kDDMaxNameLength bytes
  DD_ERR_NAME_TAKEN_MOVE = 5012,    // a move: the target already has a child of that name
  DD_ERR_NAME_TAKEN = 5013,         // a creation or copy: the name exists already
  DD_ERR_NAME_TAKEN_RENAME = 5014,  // a rename: a sibling already has the new name
  // Storage (host calls only).
  DD_ERR_NOT_A_DICTIONARY = 5020,  // the file is not a dictionary file
  DD_ERR_NEWER_SCHEMA = 5021,      // the file was written by a newer version
  DD_ERR_READ_ONLY = 5022,         // the file or its folder cannot be written
  DD_ERR_DISK_FULL = 5023,         // the disk (or quota) is full
  DD_ERR_LOCKED = 5024,            // another process holds the file
  DD_ERR_IO = 5025,                // any other read or write failure
  DD_ERR_CANNOT_OPEN = 5026,       // the file does not exist or cannot be opened
  DD_ERR_NO_FILE = 5027,           // a save without a file name on a dictionary never saved
  // References.
  DD_ERR_NO_TARGET = 5028,  // a reference setter: the target handle names no live object
  // Storage: several programs on one file (host calls only).
  DD_ERR_LOCK_TIMEOUT = 5029,       // another program kept the file's writer lock past the wait
  DD_ERR_CHANGED_ELSEWHERE = 5030,  // the file was saved by another program since it was read
};

// Creation flag of the unnamed forms (AddImportedFile, AddIF_DATA, ...): the
// child gets a generated unique name.
inline constexpr int kDDGenerateName = 2;

// Longest object name accepted, in bytes.
inline constexpr std::uint32_t kDDMaxNameLength = 1024;

// Kinds of objects. The number is stored in dictionary files: append only.
enum class DDKind : std::uint16_t {
  Root = 0,
  Container = 1,  // a plain folder ("Subsystems", "Components", info objects)
  Application = 2,
  FileInfo = 3,
  Build = 4,
  SymbolGroup = 5,
  Symbol = 6,
  BaseTypes = 7,
  Subsystem = 8,
  Module = 9,
  TypedefGroup = 10,
  Typedef = 11,
  VariableGroup = 12,
  Variable = 13,
  ScalingGroup = 14,
  Scaling = 15,
  BlockGroup = 16,
  Block = 17,
  BlockVariable = 18,
  BlockRef = 19,
  VariableClassGroup = 20,
  VariableClass = 21,
  MemorySegment = 22,
  CalibrationMethod = 23,
  CalibrationHandle = 24,
  IFData = 25,
  Blob = 26,
  UserData = 27,
  RTOS = 28,
  Raster = 29,
  Annotation = 30,
  Info = 31,  // an info object (application, subsystem, module, group, target info)
  Count
};

// Type of a message on the message stack.
enum DDMsgType : std::uint16_t {
  DDMsgInfo = 0,     // begin, end, success
  DDMsgError = 1,    // an error
  DDMsgDetail = 2,   // a detail note: settings, file, timing
  DDMsgWarning = 3,  // a warning
};

// Result of QVCDDMsgStack::Append when the stack is at its capacity.
inline constexpr long kDDMsgStackFull = 4095;

}  // namespace qvddapi
