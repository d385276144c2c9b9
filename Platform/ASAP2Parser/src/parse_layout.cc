// RECORD_LAYOUT: every position element, the RESERVED list and the alignments.
#include "parser.h"

namespace asap2 {
namespace {

// Axis index 0..2 for keywords ending in _X/_Y/_Z (and W for RIP_ADDR), -1 for _4/_5.
int AxisOf(std::string_view kw) {
  // Only the last character is examined: a keyword ending in X gives 0, Y gives 1 and Z gives 2.
  // Any other ending, such as _4 or _5, gives -1, and the callers then parse that element without
  // storing it.
  switch (kw.back()) {
    case 'X':
      return 0;
    case 'Y':
      return 1;
    case 'Z':
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// RECORD_LAYOUT Name {element}*
bool Parser::ParseRecordLayout(const Token& begin) {
  // Value-initialized, so every optional element that the file omits stays null when the record is
  // delivered. The record itself lives on the stack for this call only, while its elements are
  // allocated from obj_.
  Asap2RecordLayout rec{};
  if (!ReadName(rec.name, sizeof rec.name)) return false;
  // Tail pointer into the RESERVED list. Each new node is written through it and the pointer then
  // moves to that node's next, so the list keeps file order without being walked.
  const Asap2RlReserved** reserved_tail = &rec.reserved;
  // Shared reader for the elements that consist of a position and a datatype. A null slot still
  // reads and checks both values but keeps nothing, which is how axes 4 and 5 are skipped. The
  // return value follows the callback protocol: 1 when the element was consumed, -1 when a read
  // failed.
  auto pos_type = [&](const Asap2RlPosType** slot) -> int {
    auto* e = obj_->New<Asap2RlPosType>();
    if (!ReadI32(&e->position) || !ReadDataType(&e->data_type)) return -1;
    if (slot) *slot = e;
    return 1;
  };
  // Each ALIGNMENT_* option takes one integer, which is kept by pointer so that an absent
  // alignment stays null.
  auto align = [&](const int32_t** slot) -> int { return ReadI32Ptr(slot) ? 1 : -1; };
  // The callback returns 1 when it consumed the option, -1 on a read error and 0 for a token it
  // does not handle. Because of the first check, a block-form option is never handled inside
  // RECORD_LAYOUT.
  bool ok = OptionLoop(Kw::kRECORD_LAYOUT, "RECORD_LAYOUT", [&](const Token& t, bool block) -> int {
    if (block) return 0;
    std::string_view w = t.text();
    // A plain word (kNone) gets -1 without its last character being looked at. For keywords,
    // NO_AXIS_PTS_Y gives 1 and OFFSET_5 gives -1.
    int axis = t.kw == Kw::kNone ? -1 : AxisOf(w);
    switch (t.kw) {
      case Kw::kFNC_VALUES: {
        auto* e = obj_->New<Asap2RlFncValues>();
        if (!ReadI32(&e->position) || !ReadDataType(&e->data_type) ||
            !ReadEnum(EnumSet::kIndexMode, &e->index_mode) ||
            !ReadEnum(EnumSet::kAddrType, &e->address_type))
          return -1;
        // A second FNC_VALUES replaces the first one, which stays allocated in obj_.
        rec.fnc_values = e;
        return 1;
      }
      case Kw::kIDENTIFICATION:
        return pos_type(&rec.identification);
      case Kw::kAXIS_PTS_X:
      case Kw::kAXIS_PTS_Y:
      case Kw::kAXIS_PTS_Z:
      case Kw::kAXIS_PTS_4:
      case Kw::kAXIS_PTS_5: {
        auto* e = obj_->New<Asap2RlAxisPts>();
        if (!ReadI32(&e->position) || !ReadDataType(&e->data_type)) return -1;
        // An index mode (COLUMN_DIR, ...) written for the index order is read
        // as INDEX_INCR: the published examples of the standard do this.
        Token order = Next();
        // The index order has to be a word; a number or a string here is a syntax error.
        if (order.kind != Tk::kWord) return SyntaxError(order), -1;
        e->index_order = EnumCode(EnumSet::kIndexOrder, order.kw);
        // Fallback: a word that belongs to the index-mode set is accepted with a warning and
        // stored as 0, while a word from neither set is an error. For example, "AXIS_PTS_X 2 UWORD
        // COLUMN_DIR DIRECT" stores index_order 0 and emits kEnumReplaced.
        if (e->index_order < 0) {
          if (EnumCode(EnumSet::kIndexMode, order.kw) < 0)
            return Error(Diag::kBadEnum, order, {order.text()}), -1;
          Warn(Diag::kEnumReplaced, order.line, {order.text(), "INDEX_INCR"});
          e->index_order = 0;
        }
        if (!ReadEnum(EnumSet::kAddrType, &e->address_type)) return -1;
        // Axes 4 and 5 are read in full and checked, but they are not stored.
        if (axis >= 0) rec.axis_pts[axis] = e;
        return 1;
      }
      case Kw::kAXIS_RESCALE_X:
      case Kw::kAXIS_RESCALE_Y:
      case Kw::kAXIS_RESCALE_Z:
      case Kw::kAXIS_RESCALE_4:
      case Kw::kAXIS_RESCALE_5: {
        auto* e = obj_->New<Asap2RlAxisRescale>();
        // Here max_pairs sits between the datatype and the index order. The index order is read
        // strictly, so the index-mode fallback used for AXIS_PTS_* does not apply.
        if (!ReadI32(&e->position) || !ReadDataType(&e->data_type) || !ReadI32(&e->max_pairs) ||
            !ReadEnum(EnumSet::kIndexOrder, &e->index_order) ||
            !ReadEnum(EnumSet::kAddrType, &e->address_type))
          return -1;
        if (axis >= 0) rec.axis_rescale[axis] = e;
        return 1;
      }
      case Kw::kNO_AXIS_PTS_X:
      case Kw::kNO_AXIS_PTS_Y:
      case Kw::kNO_AXIS_PTS_Z:
      case Kw::kNO_AXIS_PTS_4:
      case Kw::kNO_AXIS_PTS_5:
        return pos_type(axis >= 0 ? &rec.no_axis_pts[axis] : nullptr);
      case Kw::kNO_RESCALE_X:
      case Kw::kNO_RESCALE_Y:
      case Kw::kNO_RESCALE_Z:
      case Kw::kNO_RESCALE_4:
      case Kw::kNO_RESCALE_5:
        return pos_type(axis >= 0 ? &rec.no_rescale[axis] : nullptr);
      case Kw::kSRC_ADDR_X:
      case Kw::kSRC_ADDR_Y:
      case Kw::kSRC_ADDR_Z:
      case Kw::kSRC_ADDR_4:
      case Kw::kSRC_ADDR_5:
        return pos_type(axis >= 0 ? &rec.src_addr[axis] : nullptr);
      case Kw::kRIP_ADDR_X:
        return pos_type(&rec.rip_addr_x);
      case Kw::kRIP_ADDR_Y:
        return pos_type(&rec.rip_addr_y);
      case Kw::kRIP_ADDR_Z:
        return pos_type(&rec.rip_addr_z);
      case Kw::kRIP_ADDR_W:
        return pos_type(&rec.rip_addr_w);
      case Kw::kRIP_ADDR_4:
      case Kw::kRIP_ADDR_5:
        return pos_type(nullptr);
      case Kw::kSHIFT_OP_X:
      case Kw::kSHIFT_OP_Y:
      case Kw::kSHIFT_OP_Z:
      case Kw::kSHIFT_OP_4:
      case Kw::kSHIFT_OP_5:
        return pos_type(axis >= 0 ? &rec.shift_op[axis] : nullptr);
      case Kw::kDIST_OP_X:
      case Kw::kDIST_OP_Y:
      case Kw::kDIST_OP_Z:
      case Kw::kDIST_OP_4:
      case Kw::kDIST_OP_5:
        return pos_type(axis >= 0 ? &rec.dist_op[axis] : nullptr);
      case Kw::kOFFSET_X:
      case Kw::kOFFSET_Y:
      case Kw::kOFFSET_Z:
      case Kw::kOFFSET_4:
      case Kw::kOFFSET_5:
        return pos_type(axis >= 0 ? &rec.offset[axis] : nullptr);
      case Kw::kFIX_NO_AXIS_PTS_X:
      case Kw::kFIX_NO_AXIS_PTS_Y:
      case Kw::kFIX_NO_AXIS_PTS_Z:
      case Kw::kFIX_NO_AXIS_PTS_4:
      case Kw::kFIX_NO_AXIS_PTS_5: {
        const int32_t* v;
        if (!ReadI32Ptr(&v)) return -1;
        if (axis >= 0) rec.fix_no_axis_pts[axis] = v;
        return 1;
      }
      case Kw::kRESERVED: {
        auto* e = obj_->New<Asap2RlReserved>();
        if (!ReadI32(&e->position)) return -1;
        Token ty = Next();
        if (ty.kind != Tk::kWord) return SyntaxError(ty), -1;
        // The three size words map directly to the size codes 0, 1 and 2. Any other word falls
        // through to the datatype lookup below.
        e->data_size = ty.kw == Kw::kBYTE   ? 0
                       : ty.kw == Kw::kWORD ? 1
                       : ty.kw == Kw::kLONG ? 2
                                            : -1;
        if (e->data_size < 0) {
          // A data type instead of a size: keep the width it stands for
          // (8-byte types give 3).
          int32_t code = EnumCode(EnumSet::kDataType, ty.kw);
          if (code < 0) return Error(Diag::kBadEnum, ty, {ty.text()}), -1;
          // With the setting off, the datatype is still accepted, but a kReservedType warning is
          // emitted first.
          if (!s_.Allows(kAsap2ReservedWithSignedDatatype))
            Warn(Diag::kReservedType, ty.line, {ty.text()});
          static constexpr int32_t kSizeOfType[] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 1};
          // The datatype's code within kDataType is used as the index into the table.
          e->data_size = kSizeOfType[code];
        }
        *reserved_tail = e;
        reserved_tail = &e->next;
        return 1;
      }
      case Kw::kALIGNMENT_BYTE:
        return align(&rec.alignment_byte);
      case Kw::kALIGNMENT_WORD:
        return align(&rec.alignment_word);
      case Kw::kALIGNMENT_LONG:
        return align(&rec.alignment_long);
      case Kw::kALIGNMENT_FLOAT32_IEEE:
        return align(&rec.alignment_float32);
      case Kw::kALIGNMENT_FLOAT64_IEEE:
        return align(&rec.alignment_float64);
      default:
        return 0;
    }
  });
  // The callback runs only if every option parsed. It receives the line of the RECORD_LAYOUT
  // keyword.
  return ok && Deliver(s_.cb.record_layout, &rec, begin.line);
}

}  // namespace asap2
