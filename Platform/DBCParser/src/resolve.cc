/*
 * Checks a parsed Database as a whole and fills in what its statements refer to. Run first indexes
 * messages by their written identifier and attribute definitions by name. It then checks each
 * message's transmitter, signal names and bit layout. After that it resolves signal value types,
 * comments, attribute defaults, attribute values, value descriptions, transmitter lists and
 * multiplex values against those indexes, in that order. Signal lookups go through FindSignal,
 * which scans small messages and uses one lazily built index for large ones. Problems go to the
 * Reporter with the statement's line, and statements naming a missing message or signal have their
 * valid flag cleared.
 */
#include "src/resolve.h"

#include <array>
#include <bitset>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dbc {
namespace {

// Bit 31 of a written message identifier; FindMessage retries a failed lookup with this bit
// toggled.
constexpr std::uint32_t kExtendedFlag = 0x80000000u;

// "XXX", "Abc__XXX" and their misspellings ("Abc_XXX", "Abc___XXX", any case)
// name no node.
bool IsNoNodePlaceholder(std::string_view name) {
  if (name.size() < 3) return false;
  for (std::size_t i = name.size() - 3; i < name.size(); ++i)
    if (name[i] != 'X' && name[i] != 'x') return false;
  // Example: "Node_xxx" has size 8 and name[4] is '_', so it matches; "NodeXXX" fails because
  // name[3] is 'e'.
  return name.size() == 3 || name[name.size() - 4] == '_';
}

// Messages with at most this many signals are searched one signal at a time.
constexpr std::size_t kLinearSearchLimit = 32;

// A signal of a message: the message's first signal index and the name.
struct SignalKey {
  // Index in db_.signals of the message's first signal, used in place of the message itself to
  // tell messages apart in the index.
  std::size_t message;
  std::string_view name;
  bool operator==(const SignalKey&) const = default;
};
struct SignalKeyHash {
  std::size_t operator()(const SignalKey& k) const {
    // The message index is multiplied by a large odd constant before the XOR, so equal names in
    // different messages are spread apart instead of cancelling into one hash.
    return std::hash<std::string_view>()(k.name) ^ (k.message * 0x9E3779B97F4A7C15ull);
  }
};

class Resolver {
 public:
  Resolver(Database& db, Reporter& reporter) : db_(db), reporter_(reporter) {}

  void Run() {
    for (std::size_t i = 0; i < db_.messages.size(); ++i) {
      const Message& m = db_.messages[i];
      // emplace keeps the first entry, so a repeated identifier is reported here and every later
      // reference resolves to the first message with it.
      auto [it, added] = messages_.emplace(m.fileIdentifier, i);
      if (!added) {
        const Message& first = db_.messages[it->second];
        reporter_.Report(Diag::kDuplicateMessage, m.line,
                         {m.record.name, std::to_string(m.fileIdentifier), first.record.name,
                          std::to_string(first.line)});
      }
    }
    // A repeated attribute name likewise resolves to its first definition.
    for (std::size_t i = 0; i < db_.attributeDefinitions.size(); ++i)
      definitions_.emplace(db_.attributeDefinitions[i].record.name, i);
    CheckMessages();
    ResolveSignalValueTypes();
    ResolveComments();
    ResolveAttributeDefaults();
    ResolveAttributeValues();
    ResolveOthers();
  }

 private:
  // The message written as `fileId` (bit 31 included), or null. Reports
  // `statement` naming a missing message.
  Message* FindMessage(std::uint32_t fileId, std::string_view statement, std::int32_t line) {
    auto it = messages_.find(fileId);
    if (it == messages_.end()) {
      // A file may leave out the extended flag in references; accept either.
      it = messages_.find(fileId ^ kExtendedFlag);
      // A toggled match is refused when the message found is standard. Example: a reference to
      // 0x123 finds an extended message stored as 0x80000123, but a flagged reference never
      // reaches a standard message.
      if (it == messages_.end() || db_.messages[it->second].record.kind == kDBCMessageStandard) {
        reporter_.Report(Diag::kUnknownMessage, line, {statement, std::to_string(fileId)});
        return nullptr;
      }
    }
    return &db_.messages[it->second];
  }

  Signal* FindSignal(const Message& m, std::string_view name) {
    // For small messages a scan is cheap. It returns the first signal with the name, which agrees
    // with the index below keeping the first of duplicated names.
    if (m.signalCount <= kLinearSearchLimit) {
      for (std::size_t i = 0; i < m.signalCount; ++i) {
        Signal& s = db_.signals[m.firstSignal + i];
        if (name == s.record.name) return &s;
      }
      return nullptr;
    }
    // Large messages: one index of all their signals, built on first use, so
    // that many references into a huge message cost no more than linear time.
    if (!signalIndexBuilt_) BuildSignalIndex();
    // Pairing the first signal index with the name keeps equal names in other messages from
    // matching.
    auto it = signalIndex_.find({m.firstSignal, name});
    return it == signalIndex_.end() ? nullptr : &db_.signals[it->second];
  }

  void BuildSignalIndex() {
    // One call indexes every large message at once, so lookups into any other large message reuse
    // it.
    signalIndexBuilt_ = true;
    for (const Message& m : db_.messages) {
      if (m.signalCount <= kLinearSearchLimit) continue;
      // emplace leaves an existing key alone, so for a duplicated name the first signal stays
      // indexed.
      for (std::size_t i = 0; i < m.signalCount; ++i)
        signalIndex_.emplace(SignalKey{m.firstSignal, db_.signals[m.firstSignal + i].record.name},
                             m.firstSignal + i);
    }
  }

  // The message and, for a signal reference, the signal must exist.
  Message* FindTarget(std::int32_t kind, std::uint32_t fileId, const char* signal,
                      std::string_view statement, std::int32_t line, bool& valid) {
    // Node and database targets have no message: null comes back and `valid` is left as it was.
    // This method only ever clears `valid`, never sets it.
    if (kind != kDBCObjectMessage && kind != kDBCObjectSignal) return nullptr;
    Message* m = FindMessage(fileId, statement, line);
    if (m == nullptr) {
      valid = false;
      return nullptr;
    }
    // On a missing signal the message is still returned, so callers record its identifier and kind
    // even for an invalid statement.
    if (kind == kDBCObjectSignal && FindSignal(*m, signal) == nullptr) {
      reporter_.Report(Diag::kUnknownSignal, line, {statement, signal, m->record.name});
      valid = false;
    }
    return m;
  }

  void CheckMessages();
  void CheckSignals(const Message& m);
  bool IsNameTaken(const Message& m, std::size_t i);
  void ResolveSignalValueTypes();
  void ResolveComments();
  void ResolveAttributeDefaults();
  void ResolveAttributeValues();
  void ResolveOthers();
  // Sets the value type, attribute type and enum label of a value written
  // as `isString` for the attribute `name`.
  void TypeValue(const char* name, bool isString, std::int32_t line, std::int32_t& valueType,
                 std::int32_t& attributeType, const char*& text, double& value);

  Database& db_;
  Reporter& reporter_;
  // Written identifier, bit 31 included, to index in db_.messages.
  std::unordered_map<std::uint32_t, std::size_t> messages_;
  // Attribute name to index in db_.attributeDefinitions.
  std::unordered_map<std::string_view, std::size_t> definitions_;
  std::unordered_set<std::string_view> names_;  // signal names of a large message
  bool signalIndexBuilt_ = false;
  // Holds only the signals of messages with more than kLinearSearchLimit signals.
  std::unordered_map<SignalKey, std::size_t, SignalKeyHash> signalIndex_;
};

void Resolver::CheckMessages() {
  std::unordered_set<std::string_view> nodes(db_.nodes.begin(), db_.nodes.end());
  std::unordered_set<std::string_view> reported;
  for (const Message& m : db_.messages) {
    std::string_view tx = m.record.transmitter;
    // `reported` makes each undeclared transmitter name reported once, at its first message,
    // however many messages it sends.
    if (!nodes.count(tx) && !IsNoNodePlaceholder(tx) && reported.insert(tx).second)
      reporter_.Report(Diag::kUndeclaredNode, m.line, {tx, m.record.name});
    // Messages of kind kDBCMessageNoImport skip the signal checks, but their transmitter is still
    // checked.
    if (m.record.kind != kDBCMessageNoImport) CheckSignals(m);
  }
}

// Bits a signal occupies, in the numbering byte * 8 + bit; false when one
// lies outside `limit` bits.
bool SignalBits(const DBCSignalRecord& s, int limit, std::bitset<512>& bits) {
  // A non-positive bit count occupies no bits and is accepted. A count above `limit`, or a start
  // at or past it, fails before any bit is set.
  if (s.bitCount <= 0 || s.bitCount > limit || s.startBit >= limit) return s.bitCount <= 0;
  int pos = s.startBit;
  for (int i = 0; i < s.bitCount; ++i) {
    if (pos < 0 || pos >= limit) return false;
    bits.set(static_cast<std::size_t>(pos));
    // A byteOrder of 1 counts upward; any other value is walked big-endian. Example: start 7 with
    // 16 bits sets 7 down to 0, then jumps to 15 and sets 15 down to 8. Start 56 with 16 bits and
    // limit 64 fails at its second bit, 71.
    if (s.byteOrder == 1)
      ++pos;
    else
      pos = (pos % 8 == 0) ? pos + 15 : pos - 1;  // big-endian: MSB first, byte by byte
  }
  return true;
}

// True when a signal before the i-th of `m` has its name.
bool Resolver::IsNameTaken(const Message& m, std::size_t i) {
  // For large messages this must be called for i = 0, 1, 2 … in order, since names_ then holds the
  // names of signals 0 to i-1.
  const Signal* signals = db_.signals.data() + m.firstSignal;
  if (m.signalCount <= kLinearSearchLimit) {
    for (std::size_t j = 0; j < i; ++j)
      if (std::strcmp(signals[j].record.name, signals[i].record.name) == 0) return true;
    return false;
  }
  // Clearing at i == 0 drops the names of the previous large message.
  if (i == 0) names_.clear();
  return !names_.insert(signals[i].record.name).second;
}

void Resolver::CheckSignals(const Message& m) {
  // Example: dlc 8 gives 64 bits; a dlc above 64 is capped at the 512 bits the bitsets hold.
  int limit = m.record.dlc <= 64 ? m.record.dlc * 8 : 512;
  bool hasMultiplexor = false;
  std::bitset<512> used;                 // bits of the plain signals so far
  // An entry is written only when its bit first enters `used`. So each bit in `used` names its
  // first plain signal, and the other entries are never read.
  std::array<const Signal*, 512> owner;  // the first plain signal of each used bit
  for (std::size_t i = 0; i < m.signalCount; ++i) {
    const Signal& s = db_.signals[m.firstSignal + i];
    const DBCSignalRecord& r = s.record;
    if (r.multiplexIndicator == kDBCMultiplexor ||
        r.multiplexIndicator == kDBCMultiplexedMultiplexor)
      hasMultiplexor = true;
    // Called for every signal before any `continue`, which keeps IsNameTaken's in-order
    // precondition.
    if (IsNameTaken(m, i))
      reporter_.Report(Diag::kDuplicateSignal, s.line, {m.record.name, r.name});
    std::bitset<512> bits;
    if (!SignalBits(r, limit, bits)) {
      reporter_.Report(
          Diag::kSignalOutsideMessage, s.line,
          {r.name, std::to_string(r.startBit), std::to_string(m.record.dlc), m.record.name});
      // A signal reaching outside the message is left out of the overlap check.
      continue;
    }
    if (r.multiplexIndicator == kDBCMultiplexed ||
        r.multiplexIndicator == kDBCMultiplexedMultiplexor)
      continue;  // multiplexed signals share their bits by design
    std::bitset<512> shared = used & bits;
    if (shared.any()) {
      // One report per overlapping signal, naming the owner of the lowest shared bit. Example: A
      // on bits 0-7 and B on 4-11 report A and B, and bits 8-11 become B's.
      reporter_.Report(Diag::kSignalsOverlap, s.line,
                       {owner[shared._Find_first()]->record.name, r.name, m.record.name});
    }
    std::bitset<512> fresh = bits & ~used;
    for (std::size_t b = fresh._Find_first(); b < 512; b = fresh._Find_next(b)) owner[b] = &s;
    used |= bits;
  }
  // A multiplexed signal in a message with no multiplexor is reported once, at the first such
  // signal.
  if (hasMultiplexor) return;
  for (std::size_t i = 0; i < m.signalCount; ++i) {
    const Signal& s = db_.signals[m.firstSignal + i];
    if (s.record.multiplexIndicator == kDBCMultiplexed) {
      reporter_.Report(Diag::kMultiplexedWithoutMultiplexor, s.line,
                       {s.record.name, m.record.name});
      break;
    }
  }
}

void Resolver::ResolveSignalValueTypes() {
  for (const SignalValueType& v : db_.signalValueTypes) {
    Message* m = FindMessage(v.fileIdentifier, "SIG_VALTYPE_", v.line);
    if (m == nullptr) continue;
    Signal* s = FindSignal(*m, v.signalName);
    if (s == nullptr) {
      reporter_.Report(Diag::kUnknownSignal, v.line,
                       {"SIG_VALTYPE_", v.signalName, m->record.name});
      continue;
    }
    // Several SIG_VALTYPE_ statements for one signal each overwrite the encoding, so the last one
    // stands.
    s->record.encoding = v.encoding;
  }
}

void Resolver::ResolveComments() {
  for (Comment& c : db_.comments) {
    Message* m =
        FindTarget(c.record.kind, c.fileIdentifier, c.record.signalName, "CM_", c.line, c.valid);
    if (m != nullptr) {
      // Filled whenever the message exists, even when a missing signal has cleared c.valid.
      c.record.messageIdentifier = m->record.identifier;
      c.record.messageKind = m->record.kind;
    }
  }
}

void Resolver::TypeValue(const char* name, bool isString, std::int32_t line,
                         std::int32_t& valueType, std::int32_t& attributeType, const char*& text,
                         double& value) {
  auto it = definitions_.find(name);
  if (it == definitions_.end()) {
    // An undefined attribute is typed by how its value was written: text as a string attribute, a
    // number as a float.
    reporter_.Report(Diag::kUndefinedAttribute, line, {name});
    attributeType = isString ? kDBCAttributeStringType : kDBCAttributeFloat;
    valueType = isString ? kDBCAttributeString : kDBCAttributeNumber;
    return;
  }
  const AttributeDefinition& d = db_.attributeDefinitions[it->second];
  attributeType = d.record.attributeType;
  valueType = isString ? kDBCAttributeString : kDBCAttributeNumber;
  // Only enum attributes need more; for other types the written value stays as it is.
  if (attributeType != kDBCAttributeEnumType) return;
  if (isString) {
    if (text[0] == '\0') return;  // "" is the usual way to write "no value"
    // A matching label turns the value into an enum whose number is the label's index. Example:
    // labels {"Off","On"} with text "On" give value 1.
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
      if (std::string_view(d.labels[i]) == text) {
        valueType = kDBCAttributeEnum;
        value = static_cast<double>(i);
        return;
      }
    }
    reporter_.Report(Diag::kBadEnumValue, line, {text, name});
    return;
  }
  // The range test runs before the cast, so the cast to size_t is defined. NaN fails `value >= 0`.
  // Example: with two labels, 1 gives text "On", while 1.5, -1 and 2 are reported and stay
  // numbers.
  if (value >= 0 && value < static_cast<double>(d.labels.size()) &&
      value == static_cast<double>(static_cast<std::size_t>(value))) {
    valueType = kDBCAttributeEnum;
    text = d.labels[static_cast<std::size_t>(value)];
    return;
  }
  reporter_.Report(Diag::kBadEnumValue, line, {std::to_string(value), name});
}

void Resolver::ResolveAttributeDefaults() {
  for (AttributeDefault& d : db_.attributeDefaults) {
    std::int32_t valueType = 0;
    std::int32_t attributeType = 0;
    TypeValue(d.name, d.isString, d.line, valueType, attributeType, d.text, d.number);
    d.valueType = valueType;
    d.attributeType = attributeType;
    auto it = definitions_.find(d.name);
    // The default of an undefined attribute is given the database object kind.
    d.objectKind = it == definitions_.end()
                       ? kDBCObjectDatabase
                       : db_.attributeDefinitions[it->second].record.objectKind;
  }
}

void Resolver::ResolveAttributeValues() {
  for (AttributeValue& v : db_.attributeValues) {
    DBCAttributeValueRecord& r = v.record;
    Message* m = FindTarget(r.objectKind, v.fileIdentifier, r.signalName, "BA_", v.line, v.valid);
    if (m != nullptr) {
      // Identifier and kind are copied whenever the message exists, even for a statement the
      // signal check made invalid.
      r.messageIdentifier = m->record.identifier;
      r.messageKind = m->record.kind;
    }
    // Invalid statements are not typed, so a bad target is not reported again as an undefined
    // attribute.
    if (!v.valid) continue;
    TypeValue(r.name, v.isString, v.line, r.valueType, r.attributeType, r.text, r.value);
  }
}

void Resolver::ResolveOthers() {
  for (ValueDescription& v : db_.valueDescriptions)
    FindTarget(kDBCObjectSignal, v.fileIdentifier, v.signalName, "VAL_", v.line, v.valid);
  for (Transmitters& t : db_.transmitters)
    t.valid = FindMessage(t.fileIdentifier, "BO_TX_BU_", t.line) != nullptr;
  for (MultiplexValue& v : db_.multiplexValues)
    FindTarget(kDBCObjectSignal, v.fileIdentifier, v.signalName, "SG_MUL_VAL_", v.line, v.valid);
}

}  // namespace

// The Resolver is a temporary, so its indexes last only for this call.
void Resolve(Database& db, Reporter& reporter) { Resolver(db, reporter).Run(); }

}  // namespace dbc
