// The checks a RECORD_LAYOUT passes before it becomes a typedef, and the
// normalisation of the axis of an axis point table's layout into the X slots.
// Every reason to refuse a layout is reported before the layout is dropped.
#include <string>
#include <utility>

#include "Handlers/layout_slots.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

constexpr std::uint16_t kMsgMoreThanOneAxis = 8491;
constexpr char kKeyword[] = "RECORD_LAYOUT";
constexpr char kReason[] = "No typedef created.";
constexpr std::int32_t kIndexModeAlternateCurves = 4;
constexpr std::int32_t kIndexOrderDecreasing = 1;
constexpr std::int32_t kAddressTypeLongLong = 4;
constexpr std::int32_t kLastDataTypeWithBaseTypedef = 7;

class Review {
 public:
  Review(const Asap2RecordLayout& record, QVCDDMsgStack& stack) : r_(record), stack_(stack) {}

  void Refuse(const char* sub_keyword, const char* detail = nullptr) {
    (void)ReportKeyword(stack_, DDMsgWarning, kKeyword, r_.name, sub_keyword, detail, kReason);
    refused_ = true;
  }
  void RefuseIfPresent(const void* part, const char* sub_keyword) {
    if (part != nullptr) Refuse(sub_keyword);
  }
  // A part whose data type has no base typedef cannot type its component.
  void CheckDataType(const char* sub_keyword, std::int32_t code) {
    if (code >= 0 && code <= kLastDataTypeWithBaseTypedef) return;
    switch (code) {
      case 8:
        return Refuse(sub_keyword, "->A_UINT64");
      case 9:
        return Refuse(sub_keyword, "->A_INT64");
      case 10:
        return Refuse(sub_keyword, "->FLOAT16_IEEE");
      default:
        return Refuse(sub_keyword, ("->data type " + std::to_string(code)).c_str());
    }
  }
  void CheckAddressType(const char* sub_keyword, std::int32_t code) {
    if (code == kAddressTypeLongLong) Refuse(sub_keyword, "->PLONGLONG");
  }
  // A fixed axis point count gives an array width: it must be at least 1.
  void CheckFixCount(const char* sub_keyword, const std::int32_t* count) {
    if (count != nullptr && *count < 1)
      Refuse(sub_keyword, ("->" + std::to_string(*count)).c_str());
  }
  void ReportMoreThanOneAxis() {
    if (!axis_reported_)
      stack_.Append(DDMsgWarning, kMsgMoreThanOneAxis, r_.name, "AXIS_PTS_X/_Y/_Z");
    axis_reported_ = true;
    refused_ = true;
  }
  bool refused() const { return refused_; }

 private:
  const Asap2RecordLayout& r_;
  QVCDDMsgStack& stack_;
  bool refused_ = false;
  bool axis_reported_ = false;
};

// Keywords the data dictionary has no place for, in report order.
void RefuseUnsupportedKeywords(const Asap2RecordLayout& r, Review& review) {
  const struct {
    const void* part;
    const char* keyword;
  } unsupported[] = {
      {r.identification, "IDENTIFICATION"},
      {r.axis_pts[2], "AXIS_PTS_Z"},
      {r.no_axis_pts[2], "NO_AXIS_PTS_Z"},
      {r.fix_no_axis_pts[2], "FIX_NO_AXIS_PTS_Z"},
      {r.src_addr[2], "SRC_ADDR_Z"},
      {r.axis_rescale[0], "AXIS_RESCALE_X"},
      {r.axis_rescale[1], "AXIS_RESCALE_Y"},
      {r.axis_rescale[2], "AXIS_RESCALE_Z"},
      {r.no_rescale[0], "NO_RESCALE_X"},
      {r.no_rescale[1], "NO_RESCALE_Y"},
      {r.no_rescale[2], "NO_RESCALE_Z"},
      {r.rip_addr_x, "RIP_ADDR_X"},
      {r.rip_addr_y, "RIP_ADDR_Y"},
      {r.rip_addr_z, "RIP_ADDR_Z"},
      {r.rip_addr_w, "RIP_ADDR_W"},
      {r.shift_op[0], "SHIFT_OP_X"},
      {r.shift_op[1], "SHIFT_OP_Y"},
      {r.shift_op[2], "SHIFT_OP_Z"},
      {r.offset[0], "OFFSET_X"},
      {r.offset[1], "OFFSET_Y"},
      {r.offset[2], "OFFSET_Z"},
      {r.dist_op[0], "DIST_OP_X"},
      {r.dist_op[1], "DIST_OP_Y"},
      {r.dist_op[2], "DIST_OP_Z"},
  };
  for (const auto& entry : unsupported) review.RefuseIfPresent(entry.part, entry.keyword);
}

// Data types, address types and fixed counts of the parts that are kept.
void RefuseUnusableValues(const Asap2RecordLayout& r, Review& review) {
  if (const Asap2RlFncValues* f = r.fnc_values) {
    if (f->index_mode == kIndexModeAlternateCurves) review.Refuse("FNC_VALUES", "ALTERNATE_CURVES");
    review.CheckDataType("FNC_VALUES", f->data_type);
    review.CheckAddressType("FNC_VALUES", f->address_type);
  }
  const char* const axis[] = {"AXIS_PTS_X", "AXIS_PTS_Y"};
  const char* const count[] = {"NO_AXIS_PTS_X", "NO_AXIS_PTS_Y"};
  const char* const source[] = {"SRC_ADDR_X", "SRC_ADDR_Y"};
  const char* const fix[] = {"FIX_NO_AXIS_PTS_X", "FIX_NO_AXIS_PTS_Y"};
  for (int i = 0; i < 2; ++i) {
    if (r.axis_pts[i] != nullptr) {
      review.CheckDataType(axis[i], r.axis_pts[i]->data_type);
      review.CheckAddressType(axis[i], r.axis_pts[i]->address_type);
    }
    if (r.no_axis_pts[i] != nullptr) review.CheckDataType(count[i], r.no_axis_pts[i]->data_type);
    if (r.src_addr[i] != nullptr) review.CheckDataType(source[i], r.src_addr[i]->data_type);
    review.CheckFixCount(fix[i], r.fix_no_axis_pts[i]);
  }
}

// The slots of one axis letter (0 X, 1 Y, 2 Z) while the axis is normalised.
struct AxisSlots {
  const Asap2RlAxisPts* axis_pts[3];
  const Asap2RlPosType* no_axis_pts[3];
  const Asap2RlPosType* src_addr[3];
  const std::int32_t* fix_no_axis_pts[3];

  // Moves the part of letter `from` of one triple into X, and with it the
  // source address and fixed count of that letter where X has none.
  template <typename T>
  void MoveToX(T* triple[3], int from) {
    triple[0] = triple[from];
    triple[from] = nullptr;
    if (src_addr[0] == nullptr) std::swap(src_addr[0], src_addr[from]);
    if (fix_no_axis_pts[0] == nullptr) std::swap(fix_no_axis_pts[0], fix_no_axis_pts[from]);
  }
  // One triple: Y moves to X when X and Z are empty, Z when X is empty; false
  // when the triple holds more than one axis.
  template <typename T>
  bool Normalise(T* triple[3]) {
    if (triple[1] != nullptr) {
      if (triple[0] != nullptr || triple[2] != nullptr) return false;
      MoveToX(triple, 1);
    } else if (triple[2] != nullptr) {
      if (triple[0] != nullptr) return false;
      MoveToX(triple, 2);
    }
    return true;
  }
};

}  // namespace

bool ReviewRecordLayout(const Asap2RecordLayout& r, QVCDDMsgStack& stack, A2LLayoutSlots* slots) {
  Review review(r, stack);
  RefuseUnsupportedKeywords(r, review);
  RefuseUnusableValues(r, review);
  AxisSlots axes = {{r.axis_pts[0], r.axis_pts[1], r.axis_pts[2]},
                    {r.no_axis_pts[0], r.no_axis_pts[1], r.no_axis_pts[2]},
                    {r.src_addr[0], r.src_addr[1], r.src_addr[2]},
                    {r.fix_no_axis_pts[0], r.fix_no_axis_pts[1], r.fix_no_axis_pts[2]}};
  if (r.fnc_values == nullptr) {
    if (!axes.Normalise(axes.axis_pts)) review.ReportMoreThanOneAxis();
    if (!axes.Normalise(axes.no_axis_pts)) review.ReportMoreThanOneAxis();
  }
  const char* const axis[] = {"AXIS_PTS_X", "AXIS_PTS_Y", "AXIS_PTS_Z"};
  for (int i = 0; i < 3; ++i)
    if (axes.axis_pts[i] != nullptr && axes.axis_pts[i]->index_order == kIndexOrderDecreasing)
      review.Refuse(axis[i], "->INDEX_DECR");
  const char* const rescale[] = {"AXIS_RESCALE_X", "AXIS_RESCALE_Y"};
  for (int i = 0; i < 2; ++i)
    if (r.axis_rescale[i] != nullptr && r.axis_rescale[i]->index_order == kIndexOrderDecreasing)
      review.Refuse(rescale[i], "->INDEX_DECR");
  if (review.refused()) return false;
  *slots = A2LLayoutSlots{};
  slots->fnc_values = r.fnc_values;
  for (int i = 0; i < 2; ++i) {
    slots->axis_pts[i] = axes.axis_pts[i];
    slots->no_axis_pts[i] = axes.no_axis_pts[i];
    slots->src_addr[i] = axes.src_addr[i];
    slots->fix_no_axis_pts[i] = axes.fix_no_axis_pts[i];
  }
  slots->reserved = r.reserved;
  return true;
}

const char* IndexModeKeyword(std::int32_t code) {
  static const char* const kModes[] = {"COLUMN_DIR", "ROW_DIR", "ALTERNATE_WITH_X",
                                       "ALTERNATE_WITH_Y"};
  return code >= 0 && code < 4 ? kModes[code] : nullptr;
}

const char* IndexOrderKeyword(std::int32_t code) { return code == 0 ? "INDEX_INCR" : nullptr; }

std::int32_t AddressModeOf(std::int32_t address_type) {
  switch (address_type) {
    case 0:
      return 2;  // PBYTE
    case 1:
      return 3;  // PWORD
    case 2:
      return 4;  // PLONG
    default:
      return 1;  // DIRECT and anything else
  }
}
