// COMPU_METHOD, COMPU_TAB, COMPU_VTAB and COMPU_VTAB_RANGE.
#include "parser.h"

namespace asap2 {

// COMPU_METHOD Name LongId ConversionType Format Unit
//   [FORMULA] [COEFFS] [COEFFS_LINEAR] [COMPU_TAB_REF] [REF_UNIT] [STATUS_STRING_REF]
bool Parser::ParseCompuMethod(const Token& begin) {
  // Parses the conversion blocks. Each reads its fixed header fields in order, then its optional
  // items through OptionLoop, and finally hands the record to its callback through Deliver. The
  // OptionLoop callback returns 1 for an item it read, 0 for one it does not handle and -1 on a
  // read error. COMPU_METHOD delivers LINEAR and IDENTICAL conversions as rational-function
  // coefficients. The table blocks link pairs or triples into arena lists for as long as numbers
  // follow, and only warn when that count differs from the declared one.
  Asap2CompuMethod rec{};
  int32_t type;
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier) ||
      !ReadEnum(EnumSet::kConvType, &type) || !ReadText(rec.format, sizeof rec.format) ||
      !ReadText(rec.unit, sizeof rec.unit))
    return false;
  CheckFormat(rec.format, begin.line);
  Asap2Coeffs* linear = nullptr;
  bool ok = OptionLoop(Kw::kCOMPU_METHOD, "COMPU_METHOD", [&](const Token& t, bool block) -> int {
    if (block) {
      if (t.kw != Kw::kFORMULA) return 0;
      auto* f = obj_->New<Asap2Formula>();
      if (!ReadText(f->fx, sizeof f->fx)) return -1;
      rec.formula = f;
      // FORMULA_INV is read by a nested OptionLoop over the FORMULA block, into the Asap2Formula
      // already attached to the record.
      return OptionLoop(Kw::kFORMULA, "FORMULA",
                        [&](const Token& u, bool b) -> int {
                          if (b || u.kw != Kw::kFORMULA_INV) return 0;
                          return ReadTextPtr(&f->formula_inv) ? 1 : -1;
                        })
                 ? 1
                 : -1;
    }
    switch (t.kw) {
      case Kw::kCOEFFS: {
        auto* c = obj_->New<Asap2Coeffs>();
        bool r = ReadF64(&c->a) && ReadF64(&c->b) && ReadF64(&c->c) && ReadF64(&c->d) &&
                 ReadF64(&c->e) && ReadF64(&c->f);
        rec.coeffs = c;
        return r ? 1 : -1;
      }
      case Kw::kCOEFFS_LINEAR: {
        // phys = a * int + b, i.e. int = (phys - b) / a as a rational function.
        double a, b;
        if (!ReadF64(&a) || !ReadF64(&b)) return -1;
        // This is kept apart from rec.coeffs and used only when the type is LINEAR.
        linear = obj_->New<Asap2Coeffs>();
        *linear = Asap2Coeffs{0, 1, -b, 0, 0, a};
        return 1;
      }
      case Kw::kCOMPU_TAB_REF:
        return ReadNamePtr(&rec.compu_tab_ref) ? 1 : -1;
      case Kw::kREF_UNIT:
        return ReadNamePtr(&rec.ref_unit) ? 1 : -1;
      default:
        return 0;
    }
  });
  if (!ok) return false;
  if (type == 5) {  // LINEAR
    // For LINEAR, COEFFS_LINEAR wins over COEFFS; without it, any COEFFS values stay.
    rec.coeffs = linear ? linear : rec.coeffs;
    // Both conversion types are delivered as kAsap2RatFunc, so callbacks see one coefficient form.
    type = kAsap2RatFunc;
  } else if (type == 6) {  // IDENTICAL
    auto* c = obj_->New<Asap2Coeffs>();
    *c = Asap2Coeffs{0, 1, 0, 0, 0, 1};
    rec.coeffs = c;
    type = kAsap2RatFunc;
  }
  rec.conversion_type = type;
  return Deliver(s_.cb.compu_method, &rec, begin.line);
}

bool Parser::ParseDefaultValue(const Token& t, Asap2DefaultValue** holder) {
  // One node holds both default forms: DEFAULT_VALUE fills its text, and any other keyword passed
  // in fills its number.
  if (!*holder) *holder = obj_->New<Asap2DefaultValue>();
  if (t.kw == Kw::kDEFAULT_VALUE) return ReadTextPtr(&(*holder)->text);
  return ReadF64Ptr(&(*holder)->numeric);
}

// COMPU_TAB  Name LongId ConversionType NumberValuePairs {InVal OutVal}* [DEFAULT_VALUE ...]
// COMPU_VTAB Name LongId TAB_VERB NumberValuePairs {InVal "OutVal"}* [DEFAULT_VALUE]
bool Parser::ParseCompuTab(const Token& begin, bool verbal) {
  Asap2CompuTab rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier) ||
      !ReadEnum(EnumSet::kConvType, &rec.conversion_type) || !ReadI32(&rec.number_value_pairs))
    return false;
  // first_pair holds either pair type, so tail is a const void** that points at the last pair's
  // next field for both kinds.
  const void** tail = &rec.first_pair;
  int32_t count = 0;
  // Pairs are read while numbers follow, not by the declared count. Declared 3 with two pairs
  // before DEFAULT_VALUE keeps the two pairs and warns with 3 and 2.
  while (Peek().kind == Tk::kNumber) {
    if (verbal) {
      auto* pair = obj_->New<Asap2VtabPair>();
      if (!ReadF64(&pair->in_val) || !ReadText(pair->out_val, sizeof pair->out_val)) return false;
      *tail = pair;
      tail = reinterpret_cast<const void**>(const_cast<const Asap2VtabPair**>(&pair->next));
    } else {
      auto* pair = obj_->New<Asap2TabPair>();
      if (!ReadF64(&pair->in_val) || !ReadF64(&pair->out_val)) return false;
      *tail = pair;
      tail = reinterpret_cast<const void**>(const_cast<const Asap2TabPair**>(&pair->next));
    }
    ++count;
  }
  if (count != rec.number_value_pairs)
    Warn(Diag::kCountMismatch, begin.line,
         {rec.name, std::to_string(rec.number_value_pairs), std::to_string(count)});
  Asap2DefaultValue* def = nullptr;
  Kw kw = verbal ? Kw::kCOMPU_VTAB : Kw::kCOMPU_TAB;
  // The keyword and its spelling come from the same Kw, so COMPU_TAB and COMPU_VTAB share this
  // loop.
  bool ok = OptionLoop(kw, KeywordText(kw), [&](const Token& t, bool block) -> int {
    if (block || (t.kw != Kw::kDEFAULT_VALUE && t.kw != Kw::kDEFAULT_VALUE_NUMERIC)) return 0;
    return ParseDefaultValue(t, &def) ? 1 : -1;
  });
  rec.default_value = def;
  return ok && Deliver(verbal ? s_.cb.compu_vtab : s_.cb.compu_tab, &rec, begin.line);
}

// COMPU_VTAB_RANGE Name LongId NumberValueTriples {InValMin InValMax "OutVal"}* [DEFAULT_VALUE]
bool Parser::ParseCompuVtabRange(const Token& begin) {
  Asap2CompuVtabRange rec{};
  if (!ReadNamePtr(&rec.name) || !ReadTextPtr(&rec.long_identifier) ||
      !ReadI32(&rec.number_value_triples))
    return false;
  // The triples have a typed list, so tail needs no cast here.
  const Asap2VtabRangeTriple** tail = &rec.first;
  int32_t count = 0;
  while (Peek().kind == Tk::kNumber) {
    auto* tr = obj_->New<Asap2VtabRangeTriple>();
    if (!ReadF64(&tr->in_val_min) || !ReadF64(&tr->in_val_max) || !ReadTextPtr(&tr->out_val))
      return false;
    *tail = tr;
    tail = &tr->next;
    ++count;
  }
  if (count != rec.number_value_triples)
    Warn(Diag::kCountMismatch, begin.line,
         {rec.name, std::to_string(rec.number_value_triples), std::to_string(count)});
  Asap2DefaultValue* def = nullptr;
  bool ok =
      OptionLoop(Kw::kCOMPU_VTAB_RANGE, "COMPU_VTAB_RANGE", [&](const Token& t, bool block) -> int {
        if (block || (t.kw != Kw::kDEFAULT_VALUE && t.kw != Kw::kDEFAULT_VALUE_NUMERIC)) return 0;
        return ParseDefaultValue(t, &def) ? 1 : -1;
      });
  rec.default_value = def;
  return ok && Deliver(s_.cb.compu_vtab_range, &rec, begin.line);
}

}  // namespace asap2
