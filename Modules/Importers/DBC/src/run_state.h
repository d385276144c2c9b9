// The state of one DBC import run, shared by the entry and the parser
// callbacks. One static object (RunState()) lives as long as the plug-in;
// Import resets it when it starts (import_run.cc), so nothing of an earlier
// import is ever found by a later one. Only the thread that called Import
// touches it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "qvddapi/qvddapi.h"

struct DBCRunState {
  // Set by every error that spoils the import; forces the roll-back.
  bool failure = false;

  // The "file" parameter as passed (UTF-8) and the modification time of the
  // file as local time "%Y-%m-%d %H:%M:%S" (empty when unknown).
  std::string path;
  std::string file_date;

  // The host's "ApplicationName" output buffer and its size in bytes; null
  // when the host gave none.
  char* application_name_buffer = nullptr;
  std::uint32_t application_name_size = 0;

  // The skeleton of this import.
  qvddapi::QVCDDDataDict root{qvddapi::kDDRootHandle};
  qvddapi::QVCDDObject subsystems;  // the root's "Subsystems" container
  qvddapi::QVCDDApplication application;
  qvddapi::QVCDDSubsystem subsystem;
  qvddapi::QVCDDBlockGroup block_group_root;  // the subsystem's model view
  qvddapi::QVCDDModule module;
  qvddapi::QVCDDVariableGroup variables_root;  // the module's "Variables"
  qvddapi::QVCDDVariableClass measurement_class;
  // The standard typedefs by StandardTypedef (skeleton.h), kDDNoHandle when
  // missing; looked up once after they were made.
  qvddapi::DDHandle standard_typedefs[9] = {};

  // The message reported last: its kind (0, 1 or 2), and whether it was
  // created. The identifier, prefix and objects are those of the last message
  // that was created.
  std::int32_t current_kind = 0;
  bool current_created = false;
  std::uint32_t current_identifier = 0;
  char current_prefix[16] = "";  // "_SG" and ten decimal digits
  std::string scaling_name;      // the name of the signal's scaling being made
  qvddapi::QVCDDVariable current_variable;
  qvddapi::QVCDDBlockGroup current_block_group;
  qvddapi::DDHandle current_raster = qvddapi::kDDNoHandle;

  // Identifiers of the messages met, created messages by identifier, and the
  // names of the signals that were not imported.
  std::set<std::uint32_t> message_ids;
  std::map<std::uint32_t, qvddapi::DDHandle> message_table;
  std::set<std::string> skipped_signals;

  // Back to the state before any import, keeping nothing.
  void Reset();
};

DBCRunState& RunState();

// The plug-in's message stack: every message of the DBC import goes here.
qvddapi::QVCDDMsgStack& PluginMessageStack();

// Appends a message to the plug-in's message stack.
void Report(qvddapi::DDMsgType type, std::uint16_t number, const char* text1 = nullptr,
            const char* text2 = nullptr);
// The same, and sets the failure flag.
void ReportFailure(qvddapi::DDMsgType type, std::uint16_t number, const char* text1 = nullptr,
                   const char* text2 = nullptr);
