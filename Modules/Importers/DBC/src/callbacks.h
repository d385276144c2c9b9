// The callbacks that the DBC import hands to the parser library. Each takes a
// record that the parser owns for the duration of the call and returns true
// to let the parse go on; false stops it (only the message callback does so,
// when it cannot create the objects of a message). All work on RunState().
#pragma once

#include <cstdint>
#include <string>

#include "dbc/dbc_callbacks.h"

// The table for SetCallbacks: error, message, signal, comment, attribute
// value and attribute default; every other slot null.
DBCCallbacks MakeCallbackTable();

// Diagnostics of the parser as messages 8310 and 8311 (error_callback.cc).
bool OnParserError(const DBCErrorRecord* record);
// BO_: node groups, message variable, block group and raster (message_callback.cc).
bool OnMessage(const DBCMessageRecord* record);
// SG_: scaling, component variable, block (signal_callback.cc).
bool OnSignal(const DBCSignalRecord* record);
// CM_: descriptions and annotations (comment_callback.cc).
bool OnComment(const DBCCommentRecord* record);
// BA_ and BA_DEF_DEF_ of "GenMsgCycleTimeus": raster rates (cycle_time.cc).
bool OnAttributeValue(const DBCAttributeValueRecord* record);
bool OnAttributeDefault(const DBCAttributeDefaultRecord* record);

// The text "ID: <identifier>" naming a message's raster.
std::string RasterName(std::uint32_t identifier);
