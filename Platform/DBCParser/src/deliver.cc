/*
 * Copies each Database entry into a local record and hands it to its callback in the order
 * deliver.h states. Delivery stops at the first callback that returns false. Entries marked
 * invalid are skipped. Each record is a local, so a callback must not keep its address.
 */
#include "src/deliver.h"

#include <string>

namespace dbc {
namespace {

// A missing callback counts as accepted, so an uninstalled callback never stops delivery.
template <typename Callback, typename Record>
bool Call(Callback callback, const Record& record) {
  return callback == nullptr || callback(&record);
}

// The record's values and descriptions point into `v`'s vectors. Value tables pass identifier 0.
bool DeliverValueDescription(DBCValueDescriptionCallback callback, const ValueDescription& v,
                             std::uint32_t identifier) {
  DBCValueDescriptionRecord r{};
  r.tableName = v.tableName;
  r.messageIdentifier = identifier;
  r.signalName = v.signalName;
  r.count = static_cast<std::int32_t>(v.values.size());
  r.values = v.values.data();
  r.descriptions = v.descriptions.data();
  return Call(callback, r);
}

bool DeliverMessages(const Database& db, const DBCCallbacks& cb) {
  for (const Message& m : db.messages) {
    if (!Call(cb.message, m.record)) return false;
    // Without a signal callback the signals are skipped, but the messages are still delivered.
    if (cb.signal == nullptr) continue;
    // A message's signals are the contiguous slice of db.signals that starts at firstSignal and is
    // signalCount long.
    for (std::size_t i = 0; i < m.signalCount; ++i)
      if (!cb.signal(&db.signals[m.firstSignal + i].record)) return false;
  }
  return true;
}

bool DeliverReferences(const Database& db, const DBCCallbacks& cb) {
  for (const Transmitters& t : db.transmitters) {
    if (!t.valid) continue;
    // The mask drops bit 31 of the identifier as written; for example, 0x80000123 becomes 0x123.
    DBCTransmittersRecord r{t.fileIdentifier & 0x7FFFFFFFu, t.transmitters};
    if (!Call(cb.transmitters, r)) return false;
  }
  for (const MultiplexValue& v : db.multiplexValues) {
    if (!v.valid) continue;
    // ranges is a flat list with two numbers per range, hence size / 2.
    DBCMultiplexValueRecord r{v.fileIdentifier & 0x7FFFFFFFu, v.signalName, v.switchName,
                              static_cast<std::int32_t>(v.ranges.size() / 2), v.ranges.data()};
    if (!Call(cb.multiplexValue, r)) return false;
  }
  for (const Comment& c : db.comments)
    if (c.valid && !Call(cb.comment, c.record)) return false;
  return true;
}

bool DeliverAttributes(const Database& db, const DBCCallbacks& cb) {
  for (const AttributeDefinition& d : db.attributeDefinitions)
    if (!Call(cb.attributeDefinition, d.record)) return false;
  for (const AttributeDefault& d : db.attributeDefaults) {
    DBCAttributeDefaultRecord r{};
    r.valueType = d.valueType;
    r.name = d.name;
    r.objectKind = d.objectKind;
    r.text = d.text;
    r.value = d.number;
    r.attributeType = d.attributeType;
    if (!Call(cb.attributeDefault, r)) return false;
  }
  for (const AttributeValue& v : db.attributeValues)
    if (v.valid && !Call(cb.attributeValue, v.record)) return false;
  return true;
}

}  // namespace

bool Deliver(const Database& db, const DBCCallbacks& cb) {
  if (db.version != nullptr) {
    DBCVersionRecord r{db.version};
    if (!Call(cb.version, r)) return false;
  }
  for (const char* node : db.nodes) {
    DBCNodeRecord r{node};
    if (!Call(cb.node, r)) return false;
  }
  for (const ValueDescription& v : db.valueTables)
    if (!DeliverValueDescription(cb.valueTable, v, 0)) return false;
  // Messages, references and attributes go in that order, and || stops at the first group that
  // fails.
  if (!DeliverMessages(db, cb) || !DeliverReferences(db, cb) || !DeliverAttributes(db, cb))
    return false;
  for (const ValueDescription& v : db.valueDescriptions)
    if (v.valid && !DeliverValueDescription(cb.valueDescription, v, v.fileIdentifier & 0x7FFFFFFFu))
      return false;
  return true;
}

}  // namespace dbc
