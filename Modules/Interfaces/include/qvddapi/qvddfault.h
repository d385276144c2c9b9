// Fault injection for tests: makes chosen API calls fail with a chosen
// status without touching the dictionary. An operation is named as the API
// names it ("AddVariableObject", "WriteString2DDK", "SetUnit", "Create",
// "Append", "GetEnvVar", "DDAPIHeapCalloc", "Save" ...); "*" names every
// operation. When no fault is armed each call pays a single branch.
#pragma once

#include <cstdint>

#include "qvddapi/ddtypes.h"

namespace qvddapi {

// The `nth` call (1 = the next one) of `op` after arming, and the `count` - 1
// calls after it, fail with `status`. nth 0 fails every call until cleared.
void QvDDFaultInject(const char* op, std::uint32_t nth, DDStatus status, std::uint32_t count = 1);

// Every call of `op` ("*": any) on an object named `object_name` fails with
// `status`. For creations the name is the new child's; for other calls the
// name of the object the call works on.
void QvDDFaultInjectByName(const char* op, const char* object_name, DDStatus status);

// Removes every armed fault and resets the call counters.
void QvDDFaultClear();

// Calls of `op` seen since the last arming or clearing (counted only while a
// fault is armed), and the number of failures injected so far.
std::uint32_t QvDDFaultCalls(const char* op);
std::uint32_t QvDDFaultsFired();

}  // namespace qvddapi

namespace qvddapi {

// Storage faults. With `extra_pages` > 0 every later save may grow the file
// by at most that many pages and fails like a full disk beyond them; 0 lifts
// the limit.
void QvDDStorageLimitPages(std::uint32_t extra_pages);
// Called during a save after every 1000 objects written (inside the save's
// transaction); null removes the hook. Used to kill a process mid-save.
void QvDDSetSaveHook(void (*hook)(std::uint64_t objects_written));

}  // namespace qvddapi
