/*
 * Looks up the German form of a diagnostic term by scanning a fixed English-to-German table from
 * start to end. For any other language, and for any term the table lacks, the input view itself is
 * returned. A German result views a string literal with static storage, while a returned input
 * lives only as long as the caller's text.
 */
#include "src/terms.h"

namespace dbc {
namespace {

struct TermPair {
  std::string_view english;
  std::string_view german;
};

// Terms are matched by exact, case-sensitive equality on the English side, so each term here must
// be spelled exactly as the parser spells it; the order of entries does not affect the lookup.
constexpr TermPair kTerms[] = {
    {"':' or multiplex marker", "':' oder Multiplex-Kennung"},
    {"attribute name", "Attributname"},
    {"attribute type INT, HEX, FLOAT, STRING or ENUM",
     "Attributtyp INT, HEX, FLOAT, STRING oder ENUM"},
    {"attribute value", "Attributwert"},
    {"bit count", "Bitanzahl"},
    {"bit timing value", "Bit-Timing-Wert"},
    {"byte order 0 or 1", "Byte-Reihenfolge 0 oder 1"},
    {"comment text", "Kommentartext"},
    {"default value", "Vorgabewert"},
    {"end of file", "Dateiende"},
    {"end of line", "Zeilenende"},
    {"enum label", "Enum-Label"},
    {"environment variable name", "Name der Umgebungsvariable"},
    {"factor", "Faktor"},
    {"label", "Label"},
    {"maximum", "Maximum"},
    {"message identifier", "Botschaftskennung"},
    {"message identifier or environment variable", "Botschaftskennung oder Umgebungsvariable"},
    {"message length", "Botschaftslänge"},
    {"message name", "Botschaftsname"},
    {"minimum", "Minimum"},
    {"multiplexor name", "Name des Multiplexers"},
    {"node name", "Knotenname"},
    {"offset", "Offset"},
    {"range end", "Bereichsende"},
    {"range start", "Bereichsanfang"},
    {"sign + or -", "Vorzeichen + oder -"},
    {"signal name", "Signalname"},
    {"start bit", "Startbit"},
    {"transmitter", "Sender"},
    {"unit", "Einheit"},
    {"value", "Wert"},
    {"value description", "Wertebeschreibung"},
    {"value table name", "Name der Wertetabelle"},
    {"value type 0, 1 or 2", "Werttyp 0, 1 oder 2"},
    {"version text", "Versionstext"},
};

}  // namespace

std::string_view Term(std::string_view english, Language language) {
  // This check comes first, so calls for any other language never scan the table.
  if (language != Language::kGerman) return english;
  for (const TermPair& t : kTerms)
    if (t.english == english) return t.german;
  return english;
}

}  // namespace dbc
