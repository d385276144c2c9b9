/*
 * Builds the parser's callback table, zero-initialised so every slot not set here is null, and
 * names a message's raster "ID: <identifier>".
 */
#include <string>

#include "src/callbacks.h"

DBCCallbacks MakeCallbackTable() {
  DBCCallbacks table{};
  table.error = &OnParserError;
  table.message = &OnMessage;
  table.signal = &OnSignal;
  table.comment = &OnComment;
  table.attributeValue = &OnAttributeValue;
  table.attributeDefault = &OnAttributeDefault;
  return table;
}

std::string RasterName(std::uint32_t identifier) { return "ID: " + std::to_string(identifier); }
