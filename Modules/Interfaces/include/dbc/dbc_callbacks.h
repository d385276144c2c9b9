// The callback table of the DBC parser library: 21 slots, each a plain
// function that receives a pointer to its record and returns a one-byte truth
// value. A null slot is not called. In a 32-bit build each slot takes 4 bytes
// and the table 84; the slot offsets in the comments hold there.
//
// Returning false from a callback stops the parse: DBCParse then returns
// kDBCResultStopped. Every callback runs on the thread that called DBCParse,
// inside that call.
#pragma once

#include "dbc/dbc_records.h"

extern "C" {

using DBCErrorCallback = bool (*)(const DBCErrorRecord*);
using DBCVersionCallback = bool (*)(const DBCVersionRecord*);
using DBCNodeCallback = bool (*)(const DBCNodeRecord*);
using DBCMessageCallback = bool (*)(const DBCMessageRecord*);
using DBCSignalCallback = bool (*)(const DBCSignalRecord*);
using DBCTransmittersCallback = bool (*)(const DBCTransmittersRecord*);
using DBCCommentCallback = bool (*)(const DBCCommentRecord*);
using DBCAttributeValueCallback = bool (*)(const DBCAttributeValueRecord*);
using DBCAttributeDefinitionCallback = bool (*)(const DBCAttributeDefinitionRecord*);
using DBCAttributeDefaultCallback = bool (*)(const DBCAttributeDefaultRecord*);
using DBCValueDescriptionCallback = bool (*)(const DBCValueDescriptionRecord*);
using DBCMultiplexValueCallback = bool (*)(const DBCMultiplexValueRecord*);
// Slots that this version of the library never calls.
using DBCReservedCallback = bool (*)(const void*);

struct DBCCallbacks {
  DBCErrorCallback error;                              // 0
  DBCVersionCallback version;                          // 4
  DBCReservedCallback reserved2;                       // 8
  DBCReservedCallback reserved3;                       // 12
  DBCNodeCallback node;                                // 16
  DBCValueDescriptionCallback valueTable;              // 20: VAL_TABLE_
  DBCMessageCallback message;                          // 24
  DBCSignalCallback signal;                            // 28
  DBCTransmittersCallback transmitters;                // 32: BO_TX_BU_
  DBCReservedCallback reserved9;                       // 36
  DBCCommentCallback comment;                          // 40
  DBCAttributeValueCallback attributeValue;            // 44
  DBCAttributeDefinitionCallback attributeDefinition;  // 48
  DBCAttributeDefaultCallback attributeDefault;        // 52
  DBCValueDescriptionCallback valueDescription;        // 56: VAL_
  DBCReservedCallback reserved15;                      // 60
  DBCReservedCallback reserved16;                      // 64
  DBCMultiplexValueCallback multiplexValue;            // 68: SG_MUL_VAL_
  DBCReservedCallback reserved18;                      // 72
  DBCReservedCallback reserved19;                      // 76
  DBCReservedCallback reserved20;                      // 80
};

static_assert(sizeof(DBCCallbacks) == 21 * sizeof(void*), "21 slots of one pointer each");

}  // extern "C"
