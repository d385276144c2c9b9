// libFuzzer target of the DBC parser: any bytes, parsed with every callback
// installed (each touching every text of its record), must neither crash,
// hang nor read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dbc/dbc_callbacks.h"
#include "src/parse_buffer.h"

namespace {

// Sum of every length read, kept in a global so each strlen has an effect that cannot be dropped.
std::size_t g_sink = 0;

// strlen reads each byte up to the terminator, so a text that lacks one or points outside its
// storage makes the read go out of bounds.
void Touch(const char* text) { g_sink += std::strlen(text); }

bool OnError(const DBCErrorRecord* r) {
  Touch(r->text);
  return true;
}
bool OnVersion(const DBCVersionRecord* r) {
  Touch(r->version);
  return true;
}
bool OnNode(const DBCNodeRecord* r) {
  Touch(r->name);
  return true;
}
// Serves both value tables and value descriptions, and reads all `count` descriptions.
bool OnValues(const DBCValueDescriptionRecord* r) {
  Touch(r->tableName);
  Touch(r->signalName);
  for (int i = 0; i < r->count; ++i) Touch(r->descriptions[i]);
  return true;
}
bool OnMessage(const DBCMessageRecord* r) {
  Touch(r->name);
  Touch(r->transmitter);
  return true;
}
bool OnSignal(const DBCSignalRecord* r) {
  Touch(r->name);
  Touch(r->unit);
  Touch(r->receivers);
  return true;
}
bool OnTransmitters(const DBCTransmittersRecord* r) {
  Touch(r->transmitters);
  return true;
}
bool OnComment(const DBCCommentRecord* r) {
  Touch(r->nodeName);
  Touch(r->signalName);
  Touch(r->environmentVariable);
  Touch(r->text);
  return true;
}
bool OnValue(const DBCAttributeValueRecord* r) {
  Touch(r->name);
  Touch(r->nodeName);
  Touch(r->signalName);
  Touch(r->text);
  Touch(r->environmentVariable);
  return true;
}
bool OnDefinition(const DBCAttributeDefinitionRecord* r) {
  Touch(r->name);
  Touch(r->enumLabels);
  return true;
}
bool OnDefault(const DBCAttributeDefaultRecord* r) {
  Touch(r->name);
  Touch(r->text);
  return true;
}
bool OnMultiplex(const DBCMultiplexValueRecord* r) {
  Touch(r->signalName);
  Touch(r->switchName);
  // ranges holds two numbers per range, so 2 * rangeCount entries are read.
  for (int i = 0; i < 2 * r->rangeCount; ++i) g_sink += r->ranges[i];
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Value-initialised, so each callback not set below stays null.
  DBCCallbacks cb{};
  cb.error = OnError;
  cb.version = OnVersion;
  cb.node = OnNode;
  cb.valueTable = OnValues;
  cb.message = OnMessage;
  cb.signal = OnSignal;
  cb.transmitters = OnTransmitters;
  cb.comment = OnComment;
  cb.attributeValue = OnValue;
  cb.attributeDefinition = OnDefinition;
  cb.attributeDefault = OnDefault;
  cb.valueDescription = OnValues;
  cb.multiplexValue = OnMultiplex;
  // The bytes are copied into a string that the parser takes by move. Its result is ignored, since
  // only the reads and writes matter here.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)dbc::ParseBuffer(std::move(bytes), cb, dbc::Language::kEnglish);
  return 0;
}
