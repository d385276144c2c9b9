// Records that the DBC parser library hands to its callbacks. The fields keep
// the order the import plug-ins read them in; in a 32-bit build (4-byte
// pointers) the offsets in the comments hold. Every text is zero-terminated
// UTF-8 and belongs to the parser for the duration of the callback only; a
// text that a record does not carry is the empty text, never null.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Severity of an error record.
enum DBCSeverity : std::int32_t {
  kDBCSeverityError = 1,    // the statement could not be read; its data is lost
  kDBCSeverityWarning = 2,  // read with a guess or tolerance; the data is kept
  kDBCSeverityNote = 3,     // information (for example the text encoding assumed)
};

// A diagnostic of the parser: severity, text (in the language chosen at
// DBCParse) and the 1-based line of the file it concerns (0: the whole file).
struct DBCErrorRecord {
  std::int32_t severity;  // 0
  const char* text;       // 4
  std::int32_t line;      // 8
};

// VERSION "text".
struct DBCVersionRecord {
  const char* version;
};

// One node of the BU_ list, in list order.
struct DBCNodeRecord {
  const char* name;
};

// Kind of a message record.
enum DBCMessageKind : std::int32_t {
  kDBCMessageStandard = 0,  // 11-bit identifier
  kDBCMessageExtended = 1,  // 29-bit identifier (bit 31 of the file's value removed)
  kDBCMessageNoImport = 2,  // pseudo-message that holds signals of no message
};

// BO_: one message. Its signals follow it as signal records.
struct DBCMessageRecord {
  std::uint32_t identifier;  // 0: CAN identifier, bit 31 of the file's value removed
  std::int32_t kind;         // 4: DBCMessageKind
  const char* name;          // 8
  std::int32_t dlc;          // 12: length in bytes as written (0 to 64 expected)
  const char* transmitter;   // 16: node name as written ("no node" placeholders included)
};

// Multiplexing role of a signal.
enum DBCMultiplex : std::int32_t {
  kDBCMultiplexNone = 0,
  kDBCMultiplexor = 1,             // M
  kDBCMultiplexed = 2,             // mN
  kDBCMultiplexedMultiplexor = 3,  // mNM: multiplexed and itself a multiplexor
};

// Value encoding of a signal (SIG_VALTYPE_).
enum DBCSignalEncoding : std::int32_t {
  kDBCEncodingInteger = 0,
  kDBCEncodingFloat32 = 1,
  kDBCEncodingFloat64 = 2,
};

// SG_: one signal of the message reported last.
struct DBCSignalRecord {
  const char* name;                 // 0
  std::int32_t multiplexIndicator;  // 4: DBCMultiplex; > 0 for any multiplexing role
  std::int32_t multiplexValue;      // 8: N of mN, -1 when not multiplexed
  std::int32_t startBit;            // 12
  std::int32_t bitCount;            // 16
  std::int32_t byteOrder;           // 20: 1 little-endian (@1), 0 big-endian (@0)
  std::int32_t valueType;           // 24: +1 unsigned, -1 signed
  std::int32_t encoding;            // 28: DBCSignalEncoding from SIG_VALTYPE_
  double factor;                    // 32
  double offset;                    // 40
  double minimum;                   // 48
  double maximum;                   // 56
  const char* unit;                 // 64
  const char* receivers;            // 68: receiving nodes, separated by ","
  std::uint32_t messageIdentifier;  // 72: identifier of the message it belongs to
};

// Kind of a comment or of the object an attribute value belongs to.
enum DBCObjectKind : std::int32_t {
  kDBCObjectDatabase = 0,
  kDBCObjectNode = 1,
  kDBCObjectMessage = 2,
  kDBCObjectSignal = 3,
  kDBCObjectEnvironmentVariable = 4,
};

// CM_: one comment. Which of node, message and signal fields are filled
// depends on the kind; the others are empty (identifier 0).
struct DBCCommentRecord {
  std::int32_t kind;                // 0: DBCObjectKind
  const char* nodeName;             // 4
  std::uint32_t messageIdentifier;  // 8: bit 31 removed, as in the message record
  std::int32_t messageKind;         // 12: DBCMessageKind of that message
  const char* signalName;           // 16
  const char* environmentVariable;  // 20
  const char* text;                 // 24
};

// Value type of an attribute value or default.
enum DBCAttributeValueType : std::int32_t {
  kDBCAttributeNumber = 1,  // INT, HEX or FLOAT: the number is in value
  kDBCAttributeString = 2,  // STRING: the text is in text
  kDBCAttributeEnum = 3,    // ENUM: value is the index, text the label
};

// Declared type of an attribute (BA_DEF_).
enum DBCAttributeType : std::int32_t {
  kDBCAttributeInt = 0,
  kDBCAttributeHex = 1,
  kDBCAttributeFloat = 2,
  kDBCAttributeStringType = 3,
  kDBCAttributeEnumType = 4,
};

// BA_: the value of an attribute for one object.
struct DBCAttributeValueRecord {
  std::int32_t objectKind;          // 0: DBCObjectKind
  std::int32_t valueType;           // 4: DBCAttributeValueType
  const char* name;                 // 8
  const char* nodeName;             // 12
  std::uint32_t messageIdentifier;  // 16: bit 31 removed, as in the message record
  const char* signalName;           // 20
  const char* text;                 // 24
  std::int32_t attributeType;       // 28: DBCAttributeType
  const char* environmentVariable;  // 32
  std::int32_t messageKind;         // 36
  double value;                     // 40
};

// BA_DEF_: the definition of an attribute.
struct DBCAttributeDefinitionRecord {
  std::int32_t objectKind;     // DBCObjectKind the attribute applies to
  std::int32_t attributeType;  // DBCAttributeType
  const char* name;
  double minimum;  // INT, HEX, FLOAT: range (0 and 0 when not given)
  double maximum;
  const char* enumLabels;  // ENUM: labels separated by "," in index order
};

// BA_DEF_DEF_: the default value of an attribute.
struct DBCAttributeDefaultRecord {
  std::int32_t valueType;      // 0: DBCAttributeValueType
  const char* name;            // 4
  std::int32_t objectKind;     // 8: DBCObjectKind of its definition
  const char* text;            // 12
  double value;                // 16
  std::int32_t attributeType;  // 24: DBCAttributeType
};

// VAL_ (a signal's value descriptions) or VAL_TABLE_ (a named table): one
// record per table with all its pairs.
struct DBCValueDescriptionRecord {
  const char* tableName;            // VAL_TABLE_ name; empty for VAL_
  std::uint32_t messageIdentifier;  // VAL_: the message
  const char* signalName;           // VAL_: the signal (or environment variable)
  std::int32_t count;               // number of pairs
  const double* values;             // count values
  const char* const* descriptions;  // count texts
};

// BO_TX_BU_: further transmitters of a message.
struct DBCTransmittersRecord {
  std::uint32_t messageIdentifier;
  const char* transmitters;  // separated by ","
};

// SG_MUL_VAL_: the switch values of an extended multiplexed signal.
struct DBCMultiplexValueRecord {
  std::uint32_t messageIdentifier;
  const char* signalName;
  const char* switchName;
  std::int32_t rangeCount;
  const std::uint32_t* ranges;  // rangeCount pairs: low, high
};

}  // extern "C"

// The offsets that the import plug-ins rely on, in a build with 4-byte pointers.
#define DBC_OFFSET_IS(type, field, offset) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (offset), #type "::" #field)
DBC_OFFSET_IS(DBCErrorRecord, line, 8);
DBC_OFFSET_IS(DBCMessageRecord, dlc, 12);
DBC_OFFSET_IS(DBCMessageRecord, transmitter, 16);
DBC_OFFSET_IS(DBCSignalRecord, startBit, 12);
DBC_OFFSET_IS(DBCSignalRecord, valueType, 24);
DBC_OFFSET_IS(DBCSignalRecord, factor, 32);
DBC_OFFSET_IS(DBCSignalRecord, maximum, 56);
DBC_OFFSET_IS(DBCSignalRecord, unit, 64);
DBC_OFFSET_IS(DBCCommentRecord, messageIdentifier, 8);
DBC_OFFSET_IS(DBCCommentRecord, signalName, 16);
DBC_OFFSET_IS(DBCCommentRecord, text, 24);
DBC_OFFSET_IS(DBCAttributeValueRecord, name, 8);
DBC_OFFSET_IS(DBCAttributeValueRecord, messageIdentifier, 16);
DBC_OFFSET_IS(DBCAttributeValueRecord, value, 40);
DBC_OFFSET_IS(DBCAttributeDefaultRecord, name, 4);
DBC_OFFSET_IS(DBCAttributeDefaultRecord, value, 16);
#undef DBC_OFFSET_IS
