// MEASUREMENT, CHARACTERISTIC (with AXIS_DESCR) and AXIS_PTS.
#include "parser.h"

namespace asap2 {

// MATRIX_DIM x [y [z ...]]: up to three sizes are kept, missing ones are 1.
bool Parser::ParseMatrixDim(const int32_t** out) {
  // Three cells are taken from the obj_ arena and prefilled with 1, so any dimension the file
  // leaves out reads as 1.
  auto* dims = static_cast<int32_t*>(obj_->Allocate(3 * sizeof(int32_t)));
  dims[0] = dims[1] = dims[2] = 1;
  int n = 0;
  // Every number that follows is consumed, but only the first three are kept. For example,
  // "MATRIX_DIM 2 3" gives {2,3,1}, and "MATRIX_DIM 2 3 4 5" gives {2,3,4}, with the 5 read and
  // dropped.
  while (Peek().kind == Tk::kNumber) {
    int32_t v;
    if (!ReadI32(&v)) return false;
    if (n < 3) dims[n] = v;
    ++n;
  }
  // At least one size is required; otherwise a syntax error is reported at the token that follows.
  if (n == 0) return SyntaxError(Peek());
  *out = dims;
  return true;
}

// Options shared by the three kinds of object. Sets *handled to 1 when `t` was
// one of them.
bool Parser::ParseCommonOption(const Token& t, int* handled, const Asap2MaxRefresh** max_refresh,
                               const char* const** display_identifier) {
  *handled = 1;
  // Returns false only when a read fails. A token that is not a common option returns true with
  // *handled 0, so the caller goes on to its own switch.
  switch (t.kw) {
    case Kw::kMAX_REFRESH: {
      auto* m = obj_->New<Asap2MaxRefresh>();
      if (!ReadI32(&m->unit) || !ReadI32(&m->rate)) return false;
      *max_refresh = m;
      return true;
    }
    case Kw::kDISPLAY_IDENTIFIER: {
      // A cell holding the name pointer is allocated so that the record can point to it; a null
      // display_identifier means the option is absent.
      auto* cell = obj_->New<const char*>();
      if (!ReadNamePtr(cell)) return false;
      *display_identifier = cell;
      return true;
    }
    default:
      *handled = 0;
      return true;
  }
}

// MEASUREMENT Name LongId Datatype Conversion Resolution Accuracy LowerLimit UpperLimit {option}*
bool Parser::ParseMeasurement(const Token& begin) {
  Asap2Measurement rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier) || !ReadDataType(&rec.data_type) ||
      !ReadName(rec.conversion, sizeof rec.conversion) || !ReadU32(&rec.resolution) ||
      !ReadF64(&rec.accuracy) || !ReadF64(&rec.lower_limit) || !ReadF64(&rec.upper_limit))
    return false;
  // IF_DATA blocks are appended through this tail in file order.
  const Asap2IfData** if_tail = &rec.if_data;
  bool ok = OptionLoop(Kw::kMEASUREMENT, "MEASUREMENT", [&](const Token& t, bool block) -> int {
    if (block) {
      switch (t.kw) {
        case Kw::kIF_DATA: {
          Asap2IfData* d;
          if (!ParseIfData(t, &d)) return -1;
          *if_tail = d;
          if_tail = &d->next;
          return 1;
        }
        case Kw::kVIRTUAL:
          return ReadNameList(Kw::kVIRTUAL, &rec.virtual_list) ? 1 : -1;
        case Kw::kBIT_OPERATION: {
          // The shift starts at 0. LEFT_SHIFT stores a positive value and RIGHT_SHIFT a negative
          // one, and the last one read wins: "RIGHT_SHIFT 4" gives -4. Other inner options return
          // 0.
          int32_t shift = 0;
          bool r =
              OptionLoop(Kw::kBIT_OPERATION, "BIT_OPERATION", [&](const Token& u, bool b) -> int {
                if (b) return 0;
                int32_t v;
                if (u.kw == Kw::kLEFT_SHIFT) return ReadI32(&v) ? (shift = v, 1) : -1;
                if (u.kw == Kw::kRIGHT_SHIFT) return ReadI32(&v) ? (shift = -v, 1) : -1;
                return 0;
              });
          // The shift is stored before r is checked. A failed inner loop still returns -1.
          rec.bit_operation = NewI32(shift);
          return r ? 1 : -1;
        }
        default:
          return 0;
      }
    }
    int handled;
    // The options shared by the three object kinds are tried first. Only when the token is not one
    // of them does the MEASUREMENT-specific switch run.
    if (!ParseCommonOption(t, &handled, &rec.max_refresh, &rec.display_identifier)) return -1;
    if (handled) return 1;
    switch (t.kw) {
      case Kw::kBYTE_ORDER:
        return ReadEnumPtr(EnumSet::kByteOrder, &rec.byte_order) ? 1 : -1;
      case Kw::kDISCRETE:
        rec.discrete = Present();
        return 1;
      case Kw::kARRAY_SIZE:
        return ReadI32Ptr(&rec.array_size) ? 1 : -1;
      case Kw::kREAD_WRITE:
        rec.read_write = Present();
        return 1;
      case Kw::kFORMAT:
        if (!ReadTextPtr(&rec.format)) return -1;
        // The format string is checked as soon as it is read, using the line of the FORMAT keyword
        // for diagnostics.
        CheckFormat(rec.format, t.line);
        return 1;
      case Kw::kBIT_MASK:
        return ReadU32Ptr(&rec.bit_mask) ? 1 : -1;
      case Kw::kERROR_MASK:
        return ReadU32Ptr(&rec.error_mask) ? 1 : -1;
      case Kw::kREF_MEMORY_SEGMENT:
        return ReadNamePtr(&rec.ref_memory_segment) ? 1 : -1;
      case Kw::kADDRESS_TYPE:
        return ReadEnumPtr(EnumSet::kAddrType, &rec.address_type) ? 1 : -1;
      case Kw::kECU_ADDRESS:
        return ReadU32Ptr(&rec.ecu_address) ? 1 : -1;
      case Kw::kECU_ADDRESS_EXTENSION:
        return ReadI32Ptr(&rec.ecu_address_extension) ? 1 : -1;
      case Kw::kMATRIX_DIM:
        return ParseMatrixDim(&rec.matrix_dim) ? 1 : -1;
      default:
        return 0;
    }
  });
  return ok && Deliver(s_.cb.measurement, &rec, begin.line);
}

// AXIS_DESCR Attribute InputQuantity Conversion MaxAxisPoints LowerLimit UpperLimit {option}*
bool Parser::ParseAxisDescr(const Token& begin, Asap2AxisDescr** out) {
  (void)begin;
  auto* rec = obj_->New<Asap2AxisDescr>();
  if (!ReadEnum(EnumSet::kAxisAttr, &rec->attribute) ||
      !ReadName(rec->input_quantity, sizeof rec->input_quantity) ||
      !ReadName(rec->conversion, sizeof rec->conversion) || !ReadI32(&rec->max_axis_points) ||
      !ReadF64(&rec->lower_limit) || !ReadF64(&rec->upper_limit))
    return false;
  // Reads exactly three integers into arena memory that is allocated before the read. For example,
  // "FIX_AXIS_PAR 0 4 6" gives {0,4,6}.
  auto three = [&](const int32_t** slot) -> int {
    auto* v = static_cast<int32_t*>(obj_->Allocate(3 * sizeof(int32_t)));
    if (!ReadI32(&v[0]) || !ReadI32(&v[1]) || !ReadI32(&v[2])) return -1;
    *slot = v;
    return 1;
  };
  bool ok = OptionLoop(Kw::kAXIS_DESCR, "AXIS_DESCR", [&](const Token& t, bool block) -> int {
    if (block) {
      // FIX_AXIS_PAR_LIST is the only block accepted inside AXIS_DESCR.
      if (t.kw != Kw::kFIX_AXIS_PAR_LIST) return 0;
      const Asap2FixAxisParListNode** tail = &rec->fix_axis_par_list;
      // Values are read until an end token arrives, and that token is handed to CloseBlock to
      // confirm it closes FIX_AXIS_PAR_LIST. For example, "2 5 9 /end FIX_AXIS_PAR_LIST" builds
      // the list 2→5→9.
      for (;;) {
        Token v = Next();
        if (v.kind == Tk::kEnd)
          return CloseBlock(Kw::kFIX_AXIS_PAR_LIST, "FIX_AXIS_PAR_LIST", v) ? 1 : -1;
        auto* n = obj_->New<Asap2FixAxisParListNode>();
        // A token that TokenToF64 cannot convert is a syntax error.
        if (!TokenToF64(v, &n->value)) return SyntaxError(v), -1;
        *tail = n;
        tail = &n->next;
      }
    }
    switch (t.kw) {
      case Kw::kAXIS_PTS_REF:
        return ReadNamePtr(&rec->axis_pts_ref) ? 1 : -1;
      case Kw::kMAX_GRAD:
        return ReadF64Ptr(&rec->max_grad) ? 1 : -1;
      case Kw::kMONOTONY:
        return ReadEnumPtr(EnumSet::kMonotony, &rec->monotony) ? 1 : -1;
      case Kw::kBYTE_ORDER:
        return ReadEnumPtr(EnumSet::kByteOrder, &rec->byte_order) ? 1 : -1;
      case Kw::kFIX_AXIS_PAR:
        return three(&rec->fix_axis_par);
      case Kw::kFIX_AXIS_PAR_DIST:
        return three(&rec->fix_axis_par_dist);
      case Kw::kFORMAT:
        if (!ReadTextPtr(&rec->format)) return -1;
        CheckFormat(rec->format, t.line);
        return 1;
      case Kw::kREAD_ONLY:
        rec->read_only = Present();
        return 1;
      case Kw::kDEPOSIT:
        return ReadEnumPtr(EnumSet::kDeposit, &rec->deposit) ? 1 : -1;
      case Kw::kSTEP_SIZE:
        return ReadF64Ptr(&rec->step_size) ? 1 : -1;
      case Kw::kEXTENDED_LIMITS: {
        // Two doubles are read in file order into one allocation of two cells.
        auto* v = static_cast<double*>(obj_->Allocate(2 * sizeof(double)));
        if (!ReadF64(&v[0]) || !ReadF64(&v[1])) return -1;
        rec->extended_limits = v;
        return 1;
      }
      case Kw::kCURVE_AXIS_REF:
        return ReadNamePtr(&rec->curve_axis_ref) ? 1 : -1;
      default:
        return 0;
    }
  });
  *out = rec;
  return ok;
}

// CHARACTERISTIC Name LongId Type Address Deposit MaxDiff Conversion LowerLimit UpperLimit
// {option}*
bool Parser::ParseCharacteristic(const Token& begin) {
  // Value-initialized, so any option that is absent stays null or zero.
  Asap2Characteristic rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier) ||
      !ReadEnum(EnumSet::kCharType, &rec.type) || !ReadU32(&rec.address) ||
      !ReadName(rec.deposit, sizeof rec.deposit) || !ReadF64(&rec.max_diff) ||
      !ReadName(rec.conversion, sizeof rec.conversion) || !ReadF64(&rec.lower_limit) ||
      !ReadF64(&rec.upper_limit))
    return false;
  const Asap2IfData** if_tail = &rec.if_data;
  const Asap2AxisDescr** axis_tail = &rec.axis_descr;
  // Stores the formula as the name of the first node and links the names read by ReadNameList
  // after it. For example, a formula "X1+X2" followed by A and B gives "X1+X2"→A→B.
  auto formula_and_names = [&](Kw kw, const Asap2NameNode** slot) -> int {
    // DEPENDENT_/VIRTUAL_CHARACTERISTIC "formula" name*: the formula is the first node.
    auto* first = obj_->New<Asap2NameNode>();
    if (!ReadText(first->name, sizeof first->name)) return -1;
    const Asap2NameNode* rest = nullptr;
    if (!ReadNameList(kw, &rest)) return -1;
    first->next = rest;
    *slot = first;
    return 1;
  };
  bool ok =
      OptionLoop(Kw::kCHARACTERISTIC, "CHARACTERISTIC", [&](const Token& t, bool block) -> int {
        if (block) {
          switch (t.kw) {
            case Kw::kIF_DATA: {
              Asap2IfData* d;
              if (!ParseIfData(t, &d)) return -1;
              *if_tail = d;
              if_tail = &d->next;
              return 1;
            }
            case Kw::kAXIS_DESCR: {
              Asap2AxisDescr* a;
              // AXIS_DESCR blocks are appended in file order, one per axis that the file
              // describes.
              if (!ParseAxisDescr(t, &a)) return -1;
              *axis_tail = a;
              axis_tail = &a->next;
              return 1;
            }
            case Kw::kMAP_LIST:
              return ReadNameList(Kw::kMAP_LIST, &rec.map_list) ? 1 : -1;
            case Kw::kDEPENDENT_CHARACTERISTIC:
              return formula_and_names(Kw::kDEPENDENT_CHARACTERISTIC,
                                       &rec.dependent_characteristic);
            case Kw::kVIRTUAL_CHARACTERISTIC:
              return formula_and_names(Kw::kVIRTUAL_CHARACTERISTIC, &rec.virtual_characteristic);
            default:
              return 0;
          }
        }
        int handled;
        // The shared options come first. Everything that is not one of them falls through to the
        // CHARACTERISTIC switch.
        if (!ParseCommonOption(t, &handled, &rec.max_refresh, &rec.display_identifier)) return -1;
        if (handled) return 1;
        switch (t.kw) {
          case Kw::kBYTE_ORDER:
            return ReadEnumPtr(EnumSet::kByteOrder, &rec.byte_order) ? 1 : -1;
          case Kw::kBIT_MASK:
            return ReadU32Ptr(&rec.bit_mask) ? 1 : -1;
          case Kw::kDISCRETE:
            rec.discrete = Present();
            return 1;
          case Kw::kNUMBER:
            return ReadI32Ptr(&rec.number) ? 1 : -1;
          case Kw::kEXTENDED_LIMITS: {
            // The two extended limits are read in file order into one allocation of two cells.
            auto* v = static_cast<double*>(obj_->Allocate(2 * sizeof(double)));
            if (!ReadF64(&v[0]) || !ReadF64(&v[1])) return -1;
            rec.extended_limits = v;
            return 1;
          }
          case Kw::kREAD_ONLY:
            rec.read_only = Present();
            return 1;
          case Kw::kFORMAT:
            if (!ReadTextPtr(&rec.format)) return -1;
            CheckFormat(rec.format, t.line);
            return 1;
          case Kw::kGUARD_RAILS:
            rec.guard_rails = Present();
            return 1;
          case Kw::kREF_MEMORY_SEGMENT:
            return ReadNamePtr(&rec.ref_memory_segment) ? 1 : -1;
          case Kw::kSTEP_SIZE:
            return ReadF64Ptr(&rec.step_size) ? 1 : -1;
          case Kw::kCOMPARISON_QUANTITY:
            return ReadNamePtr(&rec.comparison_quantity) ? 1 : -1;
          case Kw::kCALIBRATION_ACCESS:
            return ReadEnumPtr(EnumSet::kCalAccess, &rec.calibration_access) ? 1 : -1;
          case Kw::kMATRIX_DIM:
            return ParseMatrixDim(&rec.matrix_dim) ? 1 : -1;
          case Kw::kECU_ADDRESS_EXTENSION:
            return ReadI32Ptr(&rec.ecu_address_extension) ? 1 : -1;
          default:
            return 0;
        }
      });
  // The callback runs only if every option, including each AXIS_DESCR, parsed.
  return ok && Deliver(s_.cb.characteristic, &rec, begin.line);
}

// AXIS_PTS Name LongId Address InputQuantity Deposit MaxDiff Conversion MaxAxisPoints
//          LowerLimit UpperLimit {option}*
bool Parser::ParseAxisPts(const Token& begin) {
  Asap2AxisPts rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier) || !ReadU32(&rec.address) ||
      !ReadName(rec.input_quantity, sizeof rec.input_quantity) ||
      !ReadName(rec.deposit, sizeof rec.deposit) || !ReadF64(&rec.max_diff) ||
      !ReadName(rec.conversion, sizeof rec.conversion) || !ReadU32(&rec.max_axis_points) ||
      !ReadF64(&rec.lower_limit) || !ReadF64(&rec.upper_limit))
    return false;
  const Asap2IfData** if_tail = &rec.if_data;
  // MAX_REFRESH is still accepted through ParseCommonOption, but it lands in this local and is not
  // part of the delivered AXIS_PTS record.
  const Asap2MaxRefresh* unused_refresh = nullptr;
  bool ok = OptionLoop(Kw::kAXIS_PTS, "AXIS_PTS", [&](const Token& t, bool block) -> int {
    if (block) {
      if (t.kw != Kw::kIF_DATA) return 0;
      Asap2IfData* d;
      if (!ParseIfData(t, &d)) return -1;
      *if_tail = d;
      if_tail = &d->next;
      return 1;
    }
    int handled;
    // Passing the local here keeps MAX_REFRESH from falling through to the default case.
    if (!ParseCommonOption(t, &handled, &unused_refresh, &rec.display_identifier)) return -1;
    if (handled) return 1;
    switch (t.kw) {
      case Kw::kGUARD_RAILS:
        rec.guard_rails = Present();
        return 1;
      case Kw::kDEPOSIT:
        // The DEPOSIT option is an enum kept in deposit_mode. It is separate from the positional
        // deposit, which is read as a name.
        return ReadEnumPtr(EnumSet::kDeposit, &rec.deposit_mode) ? 1 : -1;
      case Kw::kBYTE_ORDER:
        return ReadEnumPtr(EnumSet::kByteOrder, &rec.byte_order) ? 1 : -1;
      case Kw::kMONOTONY:
        return ReadEnumPtr(EnumSet::kMonotony, &rec.monotony) ? 1 : -1;
      case Kw::kREAD_ONLY:
        rec.read_only = Present();
        return 1;
      case Kw::kFORMAT:
        if (!ReadTextPtr(&rec.format)) return -1;
        CheckFormat(rec.format, t.line);
        return 1;
      case Kw::kREF_MEMORY_SEGMENT:
        return ReadNamePtr(&rec.ref_memory_segment) ? 1 : -1;
      case Kw::kEXTENDED_LIMITS: {
        auto* v = static_cast<double*>(obj_->Allocate(2 * sizeof(double)));
        if (!ReadF64(&v[0]) || !ReadF64(&v[1])) return -1;
        rec.extended_limits = v;
        return 1;
      }
      case Kw::kSTEP_SIZE:
        return ReadF64Ptr(&rec.step_size) ? 1 : -1;
      case Kw::kCALIBRATION_ACCESS:
        return ReadEnumPtr(EnumSet::kCalAccess, &rec.calibration_access) ? 1 : -1;
      case Kw::kECU_ADDRESS_EXTENSION:
        return ReadI32Ptr(&rec.ecu_address_extension) ? 1 : -1;
      default:
        return 0;
    }
  });
  // AXIS_PTS is delivered only when every option parsed. It receives the line of the AXIS_PTS
  // keyword.
  return ok && Deliver(s_.cb.axis_pts, &rec, begin.line);
}

}  // namespace asap2
