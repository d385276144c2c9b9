// Host side of the data dictionary: the calls that the host application (and
// tests) use around an import. The API calls of the importers work on one
// process-wide current dictionary; the host makes it (new, or opened from a
// file), lets the importers write into it and saves it. When no dictionary was
// made, the first API call makes an empty one in memory.
//
// All host calls run on one thread, like the importers.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qvddapi/ddtypes.h"

namespace qvddapi {

// --- The current dictionary -------------------------------------------------
// Replaces the current dictionary with an empty one in memory (root and
// "Subsystems"); unsaved changes of the previous one are dropped.
DDStatus QvDDNew();
// Opens the dictionary file `path` as the current dictionary. On failure the
// current dictionary is left as it was and QvDDLastError() says why:
// DD_ERR_CANNOT_OPEN, DD_ERR_NOT_A_DICTIONARY, DD_ERR_NEWER_SCHEMA,
// DD_ERR_LOCK_TIMEOUT (another writer held the file past the wait),
// DD_ERR_LOCKED (another program's save was still being committed when the
// wait ran out), DD_ERR_IO. A read-only file opens for reading; saving it
// then fails with DD_ERR_READ_ONLY. Opens for writing, waiting up to
// kQvDDDefaultWaitMs (see QvDDOpenOptions).
DDStatus QvDDOpen(const char* path);

// How QvDDOpen takes the file when more than one program uses it.
//
// Opened for writing, the dictionary holds the file's writer lock from the
// open until it is saved or closed: other programs still read the file (they
// see it as it was before), but no other writer opens it, so the save writes
// on top of exactly what was read. Opened for reading, the file is read and
// released at once; saving such a dictionary later takes the lock then.
//
// Every save also checks the generation number stored in the file: when the
// file was saved by another program since this dictionary read it, the save
// fails with DD_ERR_CHANGED_ELSEWHERE and writes nothing.
inline constexpr std::uint32_t kQvDDDefaultWaitMs = 120000;
struct QvDDOpenOptions {
  bool write = true;    // hold the writer lock until the save or close
  bool create = false;  // a missing file is created as an empty dictionary (write only)
  // Longest wait for another program's lock, in milliseconds (a writer that
  // holds the file, or a save being committed). Past it the open (or save)
  // fails with DD_ERR_LOCK_TIMEOUT and nothing is changed.
  std::uint32_t wait_ms = kQvDDDefaultWaitMs;
  // Called once, on the calling thread, when the open has to wait for
  // another writer; null: wait silently.
  void (*waiting)(const char* path, void* context) = nullptr;
  void* context = nullptr;
};
// Opens `path` as the current dictionary as `options` say; QvDDOpen(path) is
// this call with the default options.
// With `create` a missing file is made at once (empty, holding the lock);
// when the dictionary is closed without a save, the file is removed again.
DDStatus QvDDOpen(const char* path, const QvDDOpenOptions& options);
// Saves what changed since the open or the last save, in one transaction.
// `path` null: the file it was opened from or last saved to (DD_ERR_NO_FILE
// when there is none). A new path writes the whole dictionary to that file
// (which must not hold another dictionary: it is replaced). On failure the
// file keeps its previous content and the dictionary stays unsaved.
// A save to the file it was opened from fails with DD_ERR_CHANGED_ELSEWHERE
// when another program saved that file since it was read, and with
// DD_ERR_LOCK_TIMEOUT when the dictionary no longer held the lock (opened for
// reading, or saved before) and another writer kept it past the wait limit.
// The lock is released by the save.
DDStatus QvDDSave(const char* path = nullptr);
// Drops the current dictionary (unsaved changes are lost) and releases its
// file; the next API call starts an empty one.
void QvDDClose();
// Text of the last host-call failure ("" after a success).
const char* QvDDLastError();
// True when there are changes not yet saved.
bool QvDDIsModified();

// Figures of the last successful save.
struct QvDDSaveStats {
  std::uint64_t objects_written = 0;
  std::uint64_t objects_deleted = 0;
  std::uint64_t properties_written = 0;
  std::uint64_t messages_written = 0;
};
QvDDSaveStats QvDDLastSaveStats();

// --- Environment and settings -----------------------------------------------
// Sets (value non-null) or removes (null) an environment variable of the
// current dictionary, e.g. "LANG" = "GER".
DDStatus QvDDSetEnvVar(const char* name, const char* value);
// Value of a global property set with DDSetGlobalProperty; DD_ERR_NOT_FOUND.
DDStatus QvDDGetGlobalProperty(std::int32_t id, std::int32_t* value);

// --- Messages ---------------------------------------------------------------
struct QvDDMessage {
  DDMsgType type;
  std::uint16_t number;
  bool has_text1, has_text2;
  std::string text1, text2;
};
// Capacity of the message stack (entries before Append reports 4095).
void QvDDSetMessageCapacity(std::uint32_t capacity);
std::uint32_t QvDDMessageCount();
// False when `index` is out of range.
bool QvDDGetMessage(std::uint32_t index, QvDDMessage* message);
// Entries dropped because the stack and its reserve were full.
std::uint32_t QvDDMessageDropped();
void QvDDClearMessages();

enum class QvDDLanguage { English, German };
// Catalogue text of `number` with %1 and %2 unreplaced; null when unknown.
const char* QvDDMessageTemplate(std::uint16_t number, QvDDLanguage language);
// The text of a stack entry: its catalogue text with %1/%2 replaced (absent
// texts as ""). An unknown number gives "Message <n>" and the texts.
std::string QvDDFormatMessage(const QvDDMessage& message, QvDDLanguage language);
// The language that LANG of the current dictionary selects ("GER": German).
QvDDLanguage QvDDCurrentLanguage();

// --- Inspection ---------------------------------------------------------------
// Name of a kind ("Variable", ...); "?" for an unknown number.
const char* QvDDKindName(DDKind kind);
// The subtree below `root` as indented text (one line per object, properties
// below it) or as JSON. Empty text when the handle is not valid.
std::string QvDDDumpText(DDHandle root = kDDRootHandle);
std::string QvDDDumpJson(DDHandle root = kDDRootHandle);
// Number of live objects of each kind, by kind name (the root included).
std::map<std::string, std::uint64_t> QvDDCountsByKind();

}  // namespace qvddapi
