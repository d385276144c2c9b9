// FUNCTION and GROUP.
#include "parser.h"

namespace asap2 {

// Reads the name list that `t` opens into *slot. A keyword given a second time
// in the same FUNCTION or GROUP does not replace the first list: warning 125,
// and the second list's names are appended to the first's.
bool Parser::ReadOwnedNameList(const Token& t, std::string_view owner, const char* owner_name,
                               const Asap2NameNode** slot) {
  const Asap2NameNode* list = nullptr;
  if (!ReadNameList(t.kw, &list)) return false;
  if (*slot == nullptr) {
    *slot = list;
    return true;
  }
  Warn(Diag::kListTwice, t.line, {t.text(), owner, owner_name ? owner_name : ""});
  // The nodes live in the parser's arena and are still being built: the
  // record hands them out as const only.
  auto* tail = const_cast<Asap2NameNode*>(*slot);
  while (tail->next != nullptr) tail = const_cast<Asap2NameNode*>(tail->next);
  tail->next = list;
  return true;
}

// FUNCTION Name LongId {DEF_CHARACTERISTIC | REF_CHARACTERISTIC | IN_/OUT_/LOC_MEASUREMENT |
//                       SUB_FUNCTION | FUNCTION_VERSION | ...}*
bool Parser::ParseFunction(const Token& begin) {
  Asap2Function rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier))
    return false;
  bool ok = OptionLoop(Kw::kFUNCTION, "FUNCTION", [&](const Token& t, bool block) -> int {
    if (!block) {
      if (t.kw != Kw::kFUNCTION_VERSION) return 0;
      return ReadTextPtr(&rec.function_version) ? 1 : -1;
    }
    const Asap2NameNode** slot;
    switch (t.kw) {
      case Kw::kDEF_CHARACTERISTIC:
        slot = &rec.def_characteristic;
        break;
      case Kw::kREF_CHARACTERISTIC:
        slot = &rec.ref_characteristic;
        break;
      case Kw::kIN_MEASUREMENT:
        slot = &rec.in_measurement;
        break;
      case Kw::kOUT_MEASUREMENT:
        slot = &rec.out_measurement;
        break;
      case Kw::kLOC_MEASUREMENT:
        slot = &rec.loc_measurement;
        break;
      case Kw::kSUB_FUNCTION:
        slot = &rec.sub_function;
        break;
      default:
        return 0;
    }
    return ReadOwnedNameList(t, "FUNCTION", rec.name, slot) ? 1 : -1;
  });
  return ok && Deliver(s_.cb.function, &rec, begin.line);
}

// GROUP Name LongId {ROOT | REF_CHARACTERISTIC | REF_MEASUREMENT | SUB_GROUP | FUNCTION_LIST |
// ...}*
bool Parser::ParseGroup(const Token& begin) {
  Asap2Group rec{};
  if (!ReadNamePtr(&rec.name) || !ReadTextPtr(&rec.long_identifier)) return false;
  bool ok = OptionLoop(Kw::kGROUP, "GROUP", [&](const Token& t, bool block) -> int {
    if (!block) {
      if (t.kw != Kw::kROOT) return 0;
      rec.root = Present();
      return 1;
    }
    const Asap2NameNode** slot;
    switch (t.kw) {
      case Kw::kREF_CHARACTERISTIC:
        slot = &rec.ref_characteristic;
        break;
      case Kw::kREF_MEASUREMENT:
        slot = &rec.ref_measurement;
        break;
      case Kw::kSUB_GROUP:
        slot = &rec.sub_group;
        break;
      case Kw::kFUNCTION_LIST:
        slot = &rec.function_list;
        break;
      default:
        return 0;
    }
    return ReadOwnedNameList(t, "GROUP", rec.name, slot) ? 1 : -1;
  });
  return ok && Deliver(s_.cb.group, &rec, begin.line);
}

}  // namespace asap2
