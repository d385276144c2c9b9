// The content of one DBC file as the parser reads it, before it is reported.
// Every text points into the parse's Arena. Statements may come in any order
// in the file; the reporter delivers them in a fixed order from here.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dbc/dbc_records.h"

namespace dbc {

struct Signal {
  DBCSignalRecord record{};
  std::int32_t line = 0;
};

struct Message {
  DBCMessageRecord record{};
  std::uint32_t fileIdentifier = 0;  // as written, bit 31 included
  std::int32_t line = 0;
  std::size_t firstSignal = 0;  // index into Database::signals
  std::size_t signalCount = 0;
};

struct Comment {
  bool valid = true;  // false when it names an object the file lacks
  DBCCommentRecord record{};
  std::uint32_t fileIdentifier = 0;
  std::int32_t line = 0;
};

struct AttributeDefinition {
  DBCAttributeDefinitionRecord record{};
  std::vector<const char*> labels;  // ENUM labels in index order
  std::int32_t line = 0;
};

struct AttributeDefault {
  bool valid = true;  // false when it names an object the file lacks
  const char* name = "";
  bool isString = false;  // written as a text
  const char* text = "";
  double number = 0;
  std::int32_t valueType = 0;      // DBCAttributeValueType, set by Resolve
  std::int32_t attributeType = 0;  // DBCAttributeType, set by Resolve
  std::int32_t objectKind = 0;     // DBCObjectKind of its definition, set by Resolve
  std::int32_t line = 0;
};

struct AttributeValue {
  bool valid = true;  // false when it names an object the file lacks
  DBCAttributeValueRecord record{};
  std::uint32_t fileIdentifier = 0;
  bool isString = false;
  std::int32_t line = 0;
};

struct ValueDescription {
  bool valid = true;  // false when it names an object the file lacks
  const char* tableName = "";
  std::uint32_t fileIdentifier = 0;
  const char* signalName = "";
  std::vector<double> values;
  std::vector<const char*> descriptions;
  std::int32_t line = 0;
};

struct SignalValueType {
  std::uint32_t fileIdentifier = 0;
  const char* signalName = "";
  std::int32_t encoding = 0;
  std::int32_t line = 0;
};

struct Transmitters {
  bool valid = true;  // false when it names an object the file lacks
  std::uint32_t fileIdentifier = 0;
  const char* transmitters = "";
  std::int32_t line = 0;
};

struct MultiplexValue {
  bool valid = true;  // false when it names an object the file lacks
  std::uint32_t fileIdentifier = 0;
  const char* signalName = "";
  const char* switchName = "";
  std::vector<std::uint32_t> ranges;
  std::int32_t line = 0;
};

struct Database {
  const char* version = nullptr;
  std::vector<const char*> nodes;
  std::vector<Message> messages;
  std::vector<Signal> signals;
  std::vector<Comment> comments;
  std::vector<AttributeDefinition> attributeDefinitions;
  std::vector<AttributeDefault> attributeDefaults;
  std::vector<AttributeValue> attributeValues;
  std::vector<ValueDescription> valueTables;
  std::vector<ValueDescription> valueDescriptions;
  std::vector<SignalValueType> signalValueTypes;
  std::vector<Transmitters> transmitters;
  std::vector<MultiplexValue> multiplexValues;
};

}  // namespace dbc
