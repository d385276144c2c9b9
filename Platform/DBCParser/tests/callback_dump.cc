/*
 * Records every parser callback as one text line, so tests can compare whole parses as strings.
 * Capture points the global outcome at a local result, resets the call counter and the stop index,
 * installs plain function callbacks that append to that outcome, runs the given parse and then
 * detaches the outcome. The callbacks reach their state only through these globals, so one Capture
 * must finish before the next begins. ParseFile and ParseText feed DBCParse from a file path or
 * from text.
 */
#include "callback_dump.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "dbc/dbcparse.h"

namespace dbctest {
namespace {

// Valid only while Capture runs; every callback writes through it.
ParseOutcome* g_out = nullptr;
int g_calls = 0;   // callbacks so far
int g_stopAt = 0;  // the callback that asks to stop (0: none)

// Counts this call and refuses only the g_stopAt-th one. Counting starts at 1, so a g_stopAt of 0
// never matches and every call returns true; with g_stopAt 3, calls 1 and 2 continue and call 3
// returns false.
bool Next() { return ++g_calls != g_stopAt; }

std::string Num(double v) {
  char buf[40];
  // Seventeen significant digits give a distinct text for each distinct double, so the dumps
  // compare numbers exactly; 0.1 prints as 0.10000000000000001 and 1 prints as 1.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void Line(const std::string& text) { g_out->dump += text + "\n"; }

bool OnError(const DBCErrorRecord* r) {
  g_out->diagnostics +=
      std::to_string(r->severity) + "@" + std::to_string(r->line) + " " + r->text + "\n";
  // Diagnostics count toward the stop index like every other callback.
  return Next();
}
bool OnVersion(const DBCVersionRecord* r) {
  Line(std::string("VERSION \"") + r->version + "\"");
  return Next();
}
bool OnNode(const DBCNodeRecord* r) {
  Line(std::string("BU ") + r->name);
  return Next();
}
std::string Pairs(const DBCValueDescriptionRecord* r) {
  std::string s;
  // values and descriptions are parallel arrays of `count` entries.
  for (int i = 0; i < r->count; ++i)
    s += " " + Num(r->values[i]) + "=\"" + r->descriptions[i] + "\"";
  return s;
}
bool OnValueTable(const DBCValueDescriptionRecord* r) {
  Line(std::string("VAL_TABLE ") + r->tableName + Pairs(r));
  return Next();
}
bool OnValueDescription(const DBCValueDescriptionRecord* r) {
  Line("VAL " + std::to_string(r->messageIdentifier) + " " + r->signalName + Pairs(r));
  return Next();
}
bool OnMessage(const DBCMessageRecord* r) {
  ++g_out->messages;
  Line("BO " + std::to_string(r->identifier) + " k" + std::to_string(r->kind) + " " + r->name +
       " " + std::to_string(r->dlc) + " " + r->transmitter);
  return Next();
}
bool OnSignal(const DBCSignalRecord* r) {
  ++g_out->signals;
  // Value type 1 prints as +, -1 as -, and any other value as ?, so an unexpected sign shows up in
  // the dump.
  Line(std::string(" SG ") + r->name + " x" + std::to_string(r->multiplexIndicator) + "/" +
       std::to_string(r->multiplexValue) + " " + std::to_string(r->startBit) + "|" +
       std::to_string(r->bitCount) + "@" + std::to_string(r->byteOrder) +
       (r->valueType == 1    ? "+"
        : r->valueType == -1 ? "-"
                             : "?") +
       " e" + std::to_string(r->encoding) + " (" + Num(r->factor) + "," + Num(r->offset) + ") [" +
       Num(r->minimum) + "|" + Num(r->maximum) + "] \"" + r->unit + "\" " + r->receivers + " in " +
       std::to_string(r->messageIdentifier));
  return Next();
}
bool OnTransmitters(const DBCTransmittersRecord* r) {
  Line("TX " + std::to_string(r->messageIdentifier) + " " + r->transmitters);
  return Next();
}
bool OnMultiplexValue(const DBCMultiplexValueRecord* r) {
  std::string s =
      "MUL " + std::to_string(r->messageIdentifier) + " " + r->signalName + " " + r->switchName;
  // ranges holds rangeCount pairs in one flat array, with the low end at 2*i and the high end at
  // 2*i+1.
  for (int i = 0; i < r->rangeCount; ++i)
    s += " " + std::to_string(r->ranges[2 * i]) + "-" + std::to_string(r->ranges[2 * i + 1]);
  Line(s);
  return Next();
}
bool OnComment(const DBCCommentRecord* r) {
  Line("CM k" + std::to_string(r->kind) + " node=" + r->nodeName +
       " id=" + std::to_string(r->messageIdentifier) + " mk" + std::to_string(r->messageKind) +
       " sig=" + r->signalName + " ev=" + r->environmentVariable + " \"" + r->text + "\"");
  return Next();
}
bool OnAttributeDefinition(const DBCAttributeDefinitionRecord* r) {
  Line("BA_DEF o" + std::to_string(r->objectKind) + " t" + std::to_string(r->attributeType) + " " +
       r->name + " [" + Num(r->minimum) + "|" + Num(r->maximum) + "] " + r->enumLabels);
  return Next();
}
bool OnAttributeDefault(const DBCAttributeDefaultRecord* r) {
  Line("BA_DEF_DEF v" + std::to_string(r->valueType) + " t" + std::to_string(r->attributeType) +
       " o" + std::to_string(r->objectKind) + " " + r->name + " " + Num(r->value) + " \"" +
       r->text + "\"");
  return Next();
}
bool OnAttributeValue(const DBCAttributeValueRecord* r) {
  Line("BA v" + std::to_string(r->valueType) + " t" + std::to_string(r->attributeType) + " o" +
       std::to_string(r->objectKind) + " " + r->name + " node=" + r->nodeName +
       " id=" + std::to_string(r->messageIdentifier) + " sig=" + r->signalName +
       " ev=" + r->environmentVariable + " " + Num(r->value) + " \"" + r->text + "\"");
  return Next();
}

}  // namespace

ParseOutcome Capture(const std::function<std::int32_t(const DBCCallbacks&)>& parse,
                     int stopAtCallback) {
  ParseOutcome out;
  g_out = &out;
  g_calls = 0;
  g_stopAt = stopAtCallback;
  // Value-initialised, so every callback not set below stays null.
  DBCCallbacks cb{};
  cb.error = OnError;
  cb.version = OnVersion;
  cb.node = OnNode;
  cb.valueTable = OnValueTable;
  cb.message = OnMessage;
  cb.signal = OnSignal;
  cb.transmitters = OnTransmitters;
  cb.comment = OnComment;
  cb.attributeValue = OnAttributeValue;
  cb.attributeDefinition = OnAttributeDefinition;
  cb.attributeDefault = OnAttributeDefault;
  cb.valueDescription = OnValueDescription;
  cb.multiplexValue = OnMultiplexValue;
  out.result = parse(cb);
  // Detached because `out` is returned by value and the pointer would otherwise outlive it.
  g_out = nullptr;
  return out;
}

ParseOutcome ParseFile(const std::string& path, const char* language) {
  return Capture([&](const DBCCallbacks& cb) {
    // The callbacks are installed globally before each parse, so each ParseFile replaces whatever
    // set was active.
    SetCallbacks(cb);
    return DBCParse(path.c_str(), language);
  });
}

ParseOutcome ParseText(std::string_view text, const char* language) {
  char path[] = "/tmp/dbcparse_test_XXXXXX";
  int fd = mkstemp(path);
  // If no temporary file can be created, the outcome keeps its defaults, with result -1.
  if (fd < 0) return {};
  close(fd);
  {
    // Binary mode writes the bytes unchanged, and the inner scope closes the stream before the
    // parse starts.
    std::ofstream f(path, std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ParseOutcome out = ParseFile(path, language);
  // The file is removed whatever the parse returned.
  std::remove(path);
  return out;
}

}  // namespace dbctest
