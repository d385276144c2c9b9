// The describing statements of the DBC parser: CM_, BA_DEF_, BA_DEF_DEF_,
// BA_, VAL_ and VAL_TABLE_.
#include "src/parser.h"

namespace dbc {

// [ BU_ node | BO_ identifier | SG_ identifier signal | EV_ name ]
bool Parser::ReadObjectRef(std::int32_t& kind, const char*& node, std::uint32_t& id,
                           const char*& signal, const char*& envVar) {
  kind = kDBCObjectDatabase;
  if (!Is(scanner_.Peek(), kWord)) return true;
  std::string_view word = scanner_.PeekWord();
  if (word == "BU_") {
    scanner_.ReadWord();
    kind = kDBCObjectNode;
    return ReadName("node name", node);
  }
  if (word == "BO_") {
    scanner_.ReadWord();
    kind = kDBCObjectMessage;
    return ReadUnsigned32("message identifier", id);
  }
  if (word == "SG_") {
    scanner_.ReadWord();
    kind = kDBCObjectSignal;
    if (!ReadUnsigned32("message identifier", id)) return false;
    if (!Is(scanner_.Peek(), kWord)) {
      signal = "";  // the caller decides what a missing name means
      return true;
    }
    return ReadName("signal name", signal);
  }
  if (word == "EV_") {
    scanner_.ReadWord();
    kind = kDBCObjectEnvironmentVariable;
    return ReadName("environment variable name", envVar);
  }
  return true;
}

// CM_ [ BU_ node | BO_ id | SG_ id signal | EV_ name ] "text" ;
bool Parser::ParseComment() {
  Comment c;
  c.line = statementLine_;
  DBCCommentRecord& r = c.record;
  r.nodeName = r.signalName = r.environmentVariable = r.text = "";
  if (!ReadObjectRef(r.kind, r.nodeName, c.fileIdentifier, r.signalName, r.environmentVariable))
    return false;
  if (r.kind == kDBCObjectSignal && r.signalName[0] == '\0') {
    reporter_.Report(Diag::kCommentWithoutSignal, c.line, {std::to_string(c.fileIdentifier)});
    return ParseSkipped();
  }
  if (!ReadText("comment text", r.text)) return false;
  if (!EndStatement()) return false;
  db_.comments.push_back(c);
  return true;
}

// BA_DEF_ [ BU_ | BO_ | SG_ | EV_ ] "name" type ;  where type is
// INT min max | HEX min max | FLOAT min max | STRING | ENUM "label" { , "label" }
bool Parser::ParseAttributeDefinition() {
  AttributeDefinition d;
  d.line = statementLine_;
  DBCAttributeDefinitionRecord& r = d.record;
  r.objectKind = kDBCObjectDatabase;
  r.enumLabels = "";
  std::string_view object = scanner_.PeekWord();
  if (object == "BU_") r.objectKind = kDBCObjectNode;
  if (object == "BO_") r.objectKind = kDBCObjectMessage;
  if (object == "SG_") r.objectKind = kDBCObjectSignal;
  if (object == "EV_") r.objectKind = kDBCObjectEnvironmentVariable;
  if (r.objectKind != kDBCObjectDatabase) scanner_.ReadWord();
  if (!ReadText("attribute name", r.name)) return false;
  std::string_view type = scanner_.ReadWord();
  if (type == "INT" || type == "HEX" || type == "FLOAT") {
    r.attributeType = type == "INT"   ? kDBCAttributeInt
                      : type == "HEX" ? kDBCAttributeHex
                                      : kDBCAttributeFloat;
    // The range may be left out.
    if (scanner_.Peek() != ';' && !scanner_.NewlineBefore()) {
      if (!ReadNumber("minimum", r.minimum) || !ReadNumber("maximum", r.maximum)) return false;
    }
  } else if (type == "STRING" || type == "STR") {
    if (type == "STR") reporter_.Report(Diag::kTypeSpelling, scanner_.line(), {type, "STRING"});
    r.attributeType = kDBCAttributeStringType;
  } else if (type == "ENUM") {
    r.attributeType = kDBCAttributeEnumType;
    std::string joined;
    while (scanner_.Peek() == '"') {
      const char* label = "";
      if (!ReadText("enum label", label)) return false;
      d.labels.push_back(label);
      if (!joined.empty()) joined.push_back(',');
      joined.append(label);
      scanner_.Accept(',');
    }
    r.enumLabels = arena_.Copy(joined);
  } else if (type == "BOOL") {
    // Written by some tools: an ENUM of two labels, given as words or texts
    // after the type ("FALSE" and "TRUE" when left out).
    r.attributeType = kDBCAttributeEnumType;
    std::string joined;
    for (int i = 0; i < 2; ++i) {
      const char* label = "";
      unsigned char c = scanner_.Peek();
      if (c == '"') {
        if (!ReadText("label", label)) return false;
      } else if (Is(c, kWord) && !scanner_.NewlineBefore()) {
        label = arena_.Copy(scanner_.ReadWord());
      } else {
        break;
      }
      d.labels.push_back(label);
      if (!joined.empty()) joined.push_back(',');
      joined.append(label);
      scanner_.Accept(',');
    }
    if (d.labels.empty()) {
      d.labels = {"FALSE", "TRUE"};
      joined = "FALSE,TRUE";
    }
    r.enumLabels = arena_.Copy(joined);
  } else {
    ReportExpected("attribute type INT, HEX, FLOAT, STRING or ENUM");
    return false;
  }
  if (!EndStatement()) return false;
  db_.attributeDefinitions.push_back(std::move(d));
  return true;
}

// A number, a text, or (tolerated) a bare word such as a BOOL label.
bool Parser::ReadAttributeValue(std::string_view what, bool& isString, const char*& text,
                                double& number) {
  unsigned char c = scanner_.Peek();
  isString = c == '"';
  if (isString) return ReadText(what, text);
  if (Is(c, kWord) && !Is(c, kDigit)) {
    isString = true;
    text = arena_.Copy(scanner_.ReadWord());
    return true;
  }
  return ReadNumber(what, number);
}

// BA_DEF_DEF_ "name" value ;
bool Parser::ParseAttributeDefault() {
  AttributeDefault d;
  d.line = statementLine_;
  if (!ReadText("attribute name", d.name)) return false;
  if (!ReadAttributeValue("default value", d.isString, d.text, d.number)) return false;
  if (!EndStatement()) return false;
  db_.attributeDefaults.push_back(d);
  return true;
}

// BA_ "name" [ BU_ node | BO_ id | SG_ id signal | EV_ name ] value ;
bool Parser::ParseAttributeValue() {
  AttributeValue v;
  v.line = statementLine_;
  DBCAttributeValueRecord& r = v.record;
  r.nodeName = r.signalName = r.environmentVariable = r.text = "";
  if (!ReadText("attribute name", r.name)) return false;
  if (!ReadObjectRef(r.objectKind, r.nodeName, v.fileIdentifier, r.signalName,
                     r.environmentVariable))
    return false;
  if (r.objectKind == kDBCObjectSignal && r.signalName[0] == '\0') {
    ReportExpected("signal name");
    return false;
  }
  if (!ReadAttributeValue("attribute value", v.isString, r.text, r.value)) return false;
  if (!EndStatement()) return false;
  db_.attributeValues.push_back(v);
  return true;
}

// { value "text" } up to the ';' (or, tolerated, a new statement).
bool Parser::ReadValuePairs(std::vector<double>& values, std::vector<const char*>& texts) {
  while (true) {
    unsigned char c = scanner_.Peek();
    if (c == ';' || c == 0) break;
    if (scanner_.NewlineBefore() && Is(c, kWord) && IsStatementKeyword(scanner_.PeekWord())) break;
    double value = 0;
    const char* text = "";
    if (!ReadNumber("value", value) || !ReadText("value description", text)) return false;
    values.push_back(value);
    texts.push_back(text);
  }
  return EndStatement();
}

// VAL_ identifier signal { value "text" } ;   or   VAL_ envvar { value "text" } ;
bool Parser::ParseValueDescription() {
  ValueDescription v;
  v.line = statementLine_;
  if (!Is(scanner_.Peek(), kDigit)) {
    // Value descriptions of an environment variable: read, not reported.
    const char* ignored = "";
    if (!ReadName("message identifier or environment variable", ignored)) return false;
    return ReadValuePairs(v.values, v.descriptions);
  }
  if (!ReadUnsigned32("message identifier", v.fileIdentifier)) return false;
  if (!ReadName("signal name", v.signalName)) return false;
  if (!ReadValuePairs(v.values, v.descriptions)) return false;
  db_.valueDescriptions.push_back(std::move(v));
  return true;
}

// VAL_TABLE_ name { value "text" } ;
bool Parser::ParseValueTable() {
  ValueDescription v;
  v.line = statementLine_;
  if (!ReadName("value table name", v.tableName)) return false;
  if (!ReadValuePairs(v.values, v.descriptions)) return false;
  db_.valueTables.push_back(std::move(v));
  return true;
}

}  // namespace dbc
