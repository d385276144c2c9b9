// MOD_PAR (memory segments and layouts, calibration methods) and MOD_COMMON.
#include "parser.h"

namespace asap2 {

namespace {
// Program type code of a word, 99 for a word that is none.
uint32_t PrgTypeCode(Kw kw) {
  // Any word that is not a program type, including a plain word, maps to 99 instead of failing.
  // Each caller decides whether 99 deserves a diagnostic.
  int32_t c = EnumCode(EnumSet::kPrgType, kw);
  return c < 0 ? 99u : static_cast<uint32_t>(c);
}
}  // namespace

// MEMORY_SEGMENT Name LongId PrgType MemoryType Attribute Address Size Offset x5 {IF_DATA}*
bool Parser::ParseMemorySegment(Asap2MemorySegment** out) {
  auto* rec = obj_->New<Asap2MemorySegment>();
  if (!ReadName(rec->name, sizeof rec->name) ||
      !ReadText(rec->long_identifier, sizeof rec->long_identifier))
    return false;
  Token prg = Next();
  if (prg.kind != Tk::kWord) return SyntaxError(prg);
  rec->program_type = PrgTypeCode(prg.kw);
  // An unknown program type only produces a warning here, and the segment is still parsed and
  // kept.
  if (rec->program_type == 99) Warn(Diag::kBadEnum, prg.line, {prg.text()});
  int32_t mem, attr;
  // The memory type and the attribute are read into locals and copied over afterwards; the memory
  // type is converted to unsigned.
  if (!ReadEnum(EnumSet::kMemType, &mem) || !ReadEnum(EnumSet::kMemAttr, &attr) ||
      !ReadI32(&rec->address) || !ReadI32(&rec->size))
    return false;
  rec->memory_type = static_cast<uint32_t>(mem);
  rec->attribute = attr;
  // Reads one integer per element of offsets, in order. Every one of them is required, so a short
  // list fails the segment.
  for (int32_t& o : rec->offsets)
    if (!ReadI32(&o)) return false;
  // IF_DATA blocks are appended through this tail in file order.
  const Asap2IfData** tail = &rec->if_data;
  *out = rec;
  return OptionLoop(Kw::kMEMORY_SEGMENT, "MEMORY_SEGMENT", [&](const Token& t, bool block) -> int {
    // Only IF_DATA blocks are taken. Plain options and any other block return 0.
    if (!block || t.kw != Kw::kIF_DATA) return 0;
    Asap2IfData* d;
    if (!ParseIfData(t, &d)) return -1;
    *tail = d;
    tail = &d->next;
    return 1;
  });
}

// MEMORY_LAYOUT PrgType Address Size Offset x5 {IF_DATA}*
bool Parser::ParseMemoryLayout(Asap2MemoryLayout** out) {
  auto* rec = obj_->New<Asap2MemoryLayout>();
  Token prg = Next();
  if (prg.kind != Tk::kWord) return SyntaxError(prg);
  // In MEMORY_LAYOUT an unknown program type is stored as 99 without any diagnostic.
  rec->program_type = PrgTypeCode(prg.kw);
  if (!ReadI32(&rec->address) || !ReadI32(&rec->size)) return false;
  for (int32_t& o : rec->offsets)
    if (!ReadI32(&o)) return false;
  const Asap2IfData** tail = &rec->if_data;
  *out = rec;
  return OptionLoop(Kw::kMEMORY_LAYOUT, "MEMORY_LAYOUT", [&](const Token& t, bool block) -> int {
    if (!block || t.kw != Kw::kIF_DATA) return 0;
    Asap2IfData* d;
    if (!ParseIfData(t, &d)) return -1;
    *tail = d;
    tail = &d->next;
    return 1;
  });
}

// CALIBRATION_METHOD "Method" Version {CALIBRATION_HANDLE handle* [CALIBRATION_HANDLE_TEXT "t"]}*
bool Parser::ParseCalibrationMethod(Asap2CalMethod** out) {
  auto* rec = obj_->New<Asap2CalMethod>();
  if (!ReadTextPtr(&rec->method) || !ReadU32(&rec->version)) return false;
  const Asap2CalHandle** tail = &rec->handles;
  *out = rec;
  return OptionLoop(Kw::kCALIBRATION_METHOD, "CALIBRATION_METHOD",
                    [&](const Token& t, bool block) -> int {
                      if (!block || t.kw != Kw::kCALIBRATION_HANDLE) return 0;
                      // The handle is linked into the method's list before its values are read. If
                      // a read fails, -1 abandons the whole method.
                      auto* h = obj_->New<Asap2CalHandle>();
                      *tail = h;
                      tail = &h->next;
                      const Asap2CalHandleValue** vtail = &h->first;
                      // The leading numbers are the handle values, and reading stops at the first
                      // token that is not a number. For example, "CALIBRATION_HANDLE 0x10000
                      // 0x200" gives two numeric nodes.
                      while (Peek().kind == Tk::kNumber) {
                        auto* v = obj_->New<Asap2CalHandleValue>();
                        if (!ReadU32(&v->value)) return -1;
                        *vtail = v;
                        vtail = &v->next;
                      }
                      // The handle's own options are parsed next. CALIBRATION_HANDLE_TEXT appends
                      // a node marked kind 1 to the same value list, after the numbers, while
                      // block-form options are left unhandled. The nested bool result is mapped
                      // back to 1 or -1.
                      return OptionLoop(Kw::kCALIBRATION_HANDLE, "CALIBRATION_HANDLE",
                                        [&](const Token& u, bool b) -> int {
                                          if (b || u.kw != Kw::kCALIBRATION_HANDLE_TEXT) return 0;
                                          auto* v = obj_->New<Asap2CalHandleValue>();
                                          v->kind = 1;
                                          if (!ReadTextPtr(&v->text)) return -1;
                                          *vtail = v;
                                          vtail = &v->next;
                                          return 1;
                                        })
                                 ? 1
                                 : -1;
                    });
}

// MOD_PAR Comment {option}*
bool Parser::ParseModPar(const Token& begin) {
  Asap2ModPar rec{};
  if (!ReadText(rec.comment, sizeof rec.comment)) return false;
  // Each of the four lists has its own tail, so each keeps file order even when segments, layouts,
  // constants and methods are interleaved.
  const Asap2MemoryLayout** layout_tail = &rec.memory_layouts;
  const Asap2MemorySegment** segment_tail = &rec.memory_segments;
  const Asap2SystemConstant** const_tail = &rec.system_constants;
  const Asap2CalMethod** method_tail = &rec.calibration_methods;
  bool ok = OptionLoop(Kw::kMOD_PAR, "MOD_PAR", [&](const Token& t, bool block) -> int {
    // Block options are MEMORY_SEGMENT, MEMORY_LAYOUT and CALIBRATION_METHOD. Each is parsed by
    // its own function, and the result is appended only when that function succeeds.
    if (block) {
      switch (t.kw) {
        case Kw::kMEMORY_SEGMENT: {
          Asap2MemorySegment* m;
          if (!ParseMemorySegment(&m)) return -1;
          *segment_tail = m;
          segment_tail = &m->next;
          return 1;
        }
        case Kw::kMEMORY_LAYOUT: {
          Asap2MemoryLayout* m;
          if (!ParseMemoryLayout(&m)) return -1;
          *layout_tail = m;
          layout_tail = &m->next;
          return 1;
        }
        case Kw::kCALIBRATION_METHOD: {
          Asap2CalMethod* m;
          if (!ParseCalibrationMethod(&m)) return -1;
          *method_tail = m;
          method_tail = &m->next;
          return 1;
        }
        default:
          return 0;
      }
    }
    switch (t.kw) {
      case Kw::kVERSION:
        return ReadTextPtr(&rec.version) ? 1 : -1;
      case Kw::kADDR_EPK: {
        const int32_t* v;
        if (!ReadI32Ptr(&v)) return -1;
        // The value is always read, so the token stream stays aligned, but only the first ADDR_EPK
        // is kept and later ones are dropped.
        if (!rec.addr_epk) rec.addr_epk = v;
        return 1;
      }
      case Kw::kEPK:
        return ReadTextPtr(&rec.epk) ? 1 : -1;
      case Kw::kSUPPLIER:
        return ReadTextPtr(&rec.supplier) ? 1 : -1;
      case Kw::kCUSTOMER:
        return ReadTextPtr(&rec.customer) ? 1 : -1;
      case Kw::kCUSTOMER_NO:
        return ReadTextPtr(&rec.customer_no) ? 1 : -1;
      case Kw::kUSER:
        return ReadTextPtr(&rec.user) ? 1 : -1;
      case Kw::kPHONE_NO:
        return ReadTextPtr(&rec.phone_no) ? 1 : -1;
      case Kw::kECU:
        return ReadTextPtr(&rec.ecu) ? 1 : -1;
      case Kw::kCPU_TYPE:
        return ReadTextPtr(&rec.cpu_type) ? 1 : -1;
      case Kw::kNO_OF_INTERFACES:
        return ReadI32Ptr(&rec.no_of_interfaces) ? 1 : -1;
      case Kw::kECU_CALIBRATION_OFFSET:
        return ReadI32Ptr(&rec.ecu_calibration_offset) ? 1 : -1;
      case Kw::kSYSTEM_CONSTANT: {
        auto* c = obj_->New<Asap2SystemConstant>();
        // Reads the name first and then the value, both as text. The constant is appended in file
        // order.
        if (!ReadTextPtr(&c->name) || !ReadTextPtr(&c->value)) return -1;
        *const_tail = c;
        const_tail = &c->next;
        return 1;
      }
      default:
        return 0;
    }
  });
  // MOD_PAR is delivered only when every option parsed. It receives the line of the MOD_PAR
  // keyword.
  return ok && Deliver(s_.cb.mod_par, &rec, begin.line);
}

// MOD_COMMON Comment {option}*
bool Parser::ParseModCommon(const Token& begin) {
  Asap2ModCommon rec{};
  if (!ReadText(rec.comment, sizeof rec.comment)) return false;
  bool ok = OptionLoop(Kw::kMOD_COMMON, "MOD_COMMON", [&](const Token& t, bool block) -> int {
    // MOD_COMMON takes no block options, so any block inside it returns 0.
    if (block) return 0;
    switch (t.kw) {
      case Kw::kS_REC_LAYOUT:
        return ReadNamePtr(&rec.s_rec_layout) ? 1 : -1;
      case Kw::kDEPOSIT:
        return ReadEnumPtr(EnumSet::kDeposit, &rec.deposit) ? 1 : -1;
      case Kw::kBYTE_ORDER:
        return ReadEnumPtr(EnumSet::kByteOrder, &rec.byte_order) ? 1 : -1;
      case Kw::kDATA_SIZE:
        return ReadI32Ptr(&rec.data_size) ? 1 : -1;
      case Kw::kALIGNMENT_BYTE:
        return ReadI32Ptr(&rec.alignment_byte) ? 1 : -1;
      case Kw::kALIGNMENT_WORD:
        return ReadI32Ptr(&rec.alignment_word) ? 1 : -1;
      case Kw::kALIGNMENT_LONG:
        return ReadI32Ptr(&rec.alignment_long) ? 1 : -1;
      case Kw::kALIGNMENT_FLOAT32_IEEE:
        return ReadI32Ptr(&rec.alignment_float32) ? 1 : -1;
      case Kw::kALIGNMENT_FLOAT64_IEEE:
        return ReadI32Ptr(&rec.alignment_float64) ? 1 : -1;
      default:
        return 0;
    }
  });
  return ok && Deliver(s_.cb.mod_common, &rec, begin.line);
}

}  // namespace asap2
