// The message statements of the DBC parser: BO_, SG_, BO_TX_BU_,
// SIG_VALTYPE_ and SG_MUL_VAL_.
#include <cstdio>
#include <string>

#include "src/parser.h"

namespace dbc {
namespace {

// Bit 31 of a BO_ identifier marks an extended frame. The stored identifier has this bit cleared.
constexpr std::uint32_t kExtendedFlag = 0x80000000u;
constexpr std::uint32_t kMaxStandardId = 0x7FF;

// A tail longer than the text gives false before substr runs.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The pseudo-message that some tools write to hold signals of no message.
bool IsPseudoMessage(std::string_view name) { return EndsWith(name, "INDEPENDENT_SIG_MSG"); }

// Reads a multiplex marker word: "M", "m", "mN" or "mNM".
bool ParseMultiplexMarker(std::string_view word, DBCSignalRecord& s) {
  // A lone "M" sets only the indicator. multiplexValue keeps what ParseSignal set before the call
  // (-1).
  if (word == "M") {
    s.multiplexIndicator = kDBCMultiplexor;
    return true;
  }
  if (word.empty() || word[0] != 'm') return false;
  word.remove_prefix(1);
  // A trailing 'M' marks a multiplexed signal that is itself a multiplexor, for example "m3M". It
  // is removed before the digits are read.
  bool alsoMultiplexor = !word.empty() && word.back() == 'M';
  if (alsoMultiplexor) word.remove_suffix(1);
  // No digits, as in "m" or "mM", leave the value at -1.
  std::int64_t value = -1;
  if (!word.empty()) {
    // At most 9 digits, so 999999999 still fits in int32 and the cast below cannot overflow.
    if (word.size() > 9) return false;
    value = 0;
    for (char c : word) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
  }
  s.multiplexValue = static_cast<std::int32_t>(value);
  s.multiplexIndicator = alsoMultiplexor ? kDBCMultiplexedMultiplexor : kDBCMultiplexed;
  return true;
}

}  // namespace

// BO_ identifier name : dlc transmitter
bool Parser::ParseMessage() {
  // Cleared first, so that a BO_ that fails leaves the following SG_ lines without a message. They
  // then report kSignalWithoutMessage.
  haveMessage_ = false;
  Message m;
  m.line = statementLine_;
  const char* name = "";
  const char* transmitter = "";
  std::int32_t dlc = 0;
  if (!ReadUnsigned32("message identifier", m.fileIdentifier)) return false;
  if (!ReadName("message name", name)) return false;
  if (!Expect(':', "':'")) return false;
  // Any non-negative length is read. Lengths above 64 are only warned about below.
  if (!ReadInt32("message length", dlc, 0, INT32_MAX)) return false;
  // The transmitter must be a word on the same line as the length.
  if (scanner_.Peek() == 0 || scanner_.NewlineBefore() || !Is(scanner_.Peek(), kWord)) {
    ReportExpected("transmitter");
    return false;
  }
  transmitter = arena_.Copy(scanner_.ReadWord());

  DBCMessageRecord& r = m.record;
  // For example, 0x80000123 is stored as 0x123 with kind extended.
  r.identifier = m.fileIdentifier & ~kExtendedFlag;
  r.name = name;
  r.dlc = dlc;
  r.transmitter = transmitter;
  // The pseudo-message check comes first, so its kind wins even when bit 31 is set.
  if (IsPseudoMessage(name)) {
    r.kind = kDBCMessageNoImport;
  } else if (m.fileIdentifier & kExtendedFlag) {
    r.kind = kDBCMessageExtended;
  } else if (r.identifier > kMaxStandardId) {
    r.kind = kDBCMessageExtended;
    reporter_.Report(Diag::kStandardIdentifierTooLarge, m.line,
                     {name, std::to_string(r.identifier)});
  } else {
    r.kind = kDBCMessageStandard;
  }
  if (dlc > 64) reporter_.Report(Diag::kDlcTooLarge, m.line, {name, std::to_string(dlc)});
  // The message's signals are the ones pushed to db_.signals from this index on. ParseSignal
  // counts them in signalCount.
  m.firstSignal = db_.signals.size();
  db_.messages.push_back(m);
  haveMessage_ = true;
  return true;
}

// SG_ name [M | mN | mNM | m] : start | size @ order sign ( factor , offset )
//     [ minimum | maximum ] "unit" receiver { , receiver }
bool Parser::ParseSignal() {
  Signal s;
  s.line = statementLine_;
  DBCSignalRecord& r = s.record;
  r.multiplexValue = -1;
  if (!ReadName("signal name", r.name)) return false;
  // The name is read first so the diagnostic can name the signal.
  if (!haveMessage_) {
    reporter_.Report(Diag::kSignalWithoutMessage, s.line, {r.name});
    return false;
  }
  // The marker is optional. A token that is not a word yields an empty marker, which
  // ParseMultiplexMarker rejects.
  if (scanner_.Peek() != ':') {
    std::string_view marker = scanner_.ReadWord();
    if (!ParseMultiplexMarker(marker, r)) {
      ReportExpected("':' or multiplex marker");
      return false;
    }
  }
  if (!Expect(':', "':'")) return false;
  if (!ReadInt32("start bit", r.startBit, 0, INT32_MAX)) return false;
  if (!Expect('|', "'|'")) return false;
  if (!ReadInt32("bit count", r.bitCount, 0, INT32_MAX)) return false;
  if (!Expect('@', "'@'")) return false;
  // Byte order is a single digit, 0 or 1.
  if (scanner_.Accept('0'))
    r.byteOrder = 0;
  else if (scanner_.Accept('1'))
    r.byteOrder = 1;
  else
    return ReportExpected("byte order 0 or 1"), false;
  // valueType is 1 for '+' and -1 for '-'.
  if (scanner_.Accept('+'))
    r.valueType = 1;
  else if (scanner_.Accept('-'))
    r.valueType = -1;
  else
    return ReportExpected("sign + or -"), false;
  if (!Expect('(', "'('") || !ReadNumber("factor", r.factor) || !Expect(',', "','") ||
      !ReadNumber("offset", r.offset) || !Expect(')', "')'"))
    return false;
  if (!Expect('[', "'['") || !ReadNumber("minimum", r.minimum) || !Expect('|', "'|'") ||
      !ReadNumber("maximum", r.maximum) || !Expect(']', "']'"))
    return false;
  if (!ReadText("unit", r.unit)) return false;
  // Receivers: words on the same line, separated by commas or blanks.
  scratch_.clear();
  // Receivers stop at the end of the text, at a newline, or at the first token that is neither a
  // word nor a comma. They are joined with commas, for example "A,B". No receivers gives an empty
  // text.
  while (true) {
    unsigned char c = scanner_.Peek();
    if (c == 0 || scanner_.NewlineBefore()) break;
    if (c == ',') {
      scanner_.Accept(',');
      continue;
    }
    if (!Is(c, kWord)) break;
    if (!scratch_.empty()) scratch_.push_back(',');
    scratch_.append(scanner_.ReadWord());
  }
  r.receivers = arena_.Copy(scratch_);
  // haveMessage_ is true only after ParseMessage pushed a message, so back() exists. The signal
  // takes that message's identifier with bit 31 already cleared.
  Message& m = db_.messages.back();
  r.messageIdentifier = m.record.identifier;
  db_.signals.push_back(s);
  ++m.signalCount;
  return true;
}

// BO_TX_BU_ identifier : node { , node } ;
bool Parser::ParseTransmitters() {
  Transmitters t;
  t.line = statementLine_;
  if (!ReadUnsigned32("message identifier", t.fileIdentifier)) return false;
  if (!Expect(':', "':'")) return false;
  std::string list;
  // Commas are skipped. A word starting a new line ends the list only when it is a keyword, which
  // allows a missing ';'.
  while (true) {
    unsigned char c = scanner_.Peek();
    if (c == ',') {
      scanner_.Accept(',');
      continue;
    }
    if (!Is(c, kWord) || (scanner_.NewlineBefore() && IsStatementKeyword(scanner_.PeekWord())))
      break;
    if (!list.empty()) list.push_back(',');
    list.append(scanner_.ReadWord());
  }
  t.transmitters = arena_.Copy(list);
  if (!EndStatement()) return false;
  db_.transmitters.push_back(t);
  return true;
}

// SIG_VALTYPE_ identifier signal [:] encoding ;
bool Parser::ParseSignalValueType() {
  SignalValueType v;
  v.line = statementLine_;
  if (!ReadUnsigned32("message identifier", v.fileIdentifier)) return false;
  if (!ReadName("signal name", v.signalName)) return false;
  // The ':' before the encoding may be left out.
  scanner_.Accept(':');
  if (!ReadInt32("value type 0, 1 or 2", v.encoding, 0, 2)) return false;
  if (!EndStatement()) return false;
  db_.signalValueTypes.push_back(v);
  return true;
}

// SG_MUL_VAL_ identifier signal switch low - high { , low - high } ;
bool Parser::ParseMultiplexValue() {
  MultiplexValue v;
  v.line = statementLine_;
  if (!ReadUnsigned32("message identifier", v.fileIdentifier)) return false;
  if (!ReadName("signal name", v.signalName)) return false;
  if (!ReadName("multiplexor name", v.switchName)) return false;
  // Each range adds low and high to one flat vector. For example, "3-3, 5-7" gives {3, 3, 5, 7}.
  // At least one range is required.
  while (true) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!ReadUnsigned32("range start", low)) return false;
    if (!Expect('-', "'-'")) return false;
    if (!ReadUnsigned32("range end", high)) return false;
    v.ranges.push_back(low);
    v.ranges.push_back(high);
    if (!scanner_.Accept(',')) break;
  }
  if (!EndStatement()) return false;
  db_.multiplexValues.push_back(std::move(v));
  return true;
}

}  // namespace dbc
