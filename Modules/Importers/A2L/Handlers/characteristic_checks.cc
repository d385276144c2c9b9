// The CHARACTERISTIC callback: what the data dictionary cannot hold is
// reported (8421, 8426, 8431) and the characteristic is not created.
#include <cstdio>

#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"
#include "src/paint_pump.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

// The sub-keyword reports of this file give CHARACTERISTIC as the keyword, the record's name and
// one of these reasons.
constexpr char kKeyword[] = "CHARACTERISTIC";
constexpr char kIgnored[] = "The keyword is ignored.";
constexpr char kNotCreated[] = "No variable created.";

// The name of a characteristic type that is not created; the code as text
// for a code the parser does not name.
const char* RefusedTypeName(std::int32_t type, char (&buffer)[16]) {
  // Codes 6 and 7 get fixed names. Any other refused code, for example 9, is printed as "9" into
  // the caller's buffer, which is large enough for any int.
  switch (type) {
    case kCharCuboid:
      return "CUBOID";
    case 6:
      return "CUBE_4";
    case 7:
      return "CUBE_5";
    default:
      std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(type));
      return buffer;
  }
}

// Runs the checks of one CHARACTERISTIC record against the given message stack. It holds
// references to both, so it must not outlive them.
class Checks {
 public:
  Checks(QVCDDMsgStack& stack, const Asap2Characteristic& record) : stack_(stack), r_(record) {}

  void Report(const char* sub_keyword, const char* detail, const char* reason) {
    (void)ReportKeyword(stack_, DDMsgWarning, kKeyword, r_.name, sub_keyword, detail, reason);
  }

  // Only reports these keywords: the characteristic is still created without them.
  void ReportIgnored() {
    if (r_.dependent_characteristic) Report("DEPENDENT_CHARACTERISTIC", nullptr, kIgnored);
    if (r_.virtual_characteristic) Report("VIRTUAL_CHARACTERISTIC", nullptr, kIgnored);
    if (r_.comparison_quantity) Report("COMPARISON_QUANTITY", nullptr, kIgnored);
    if (r_.ref_memory_segment) Report("REF_MEMORY_SEGMENT", nullptr, kIgnored);
    if (r_.ecu_address_extension) Report("ECU_ADDRESS_EXTENSION", nullptr, kIgnored);
  }

  // True when anything the dictionary cannot hold was reported.
  bool ReportRefused() {
    // Every refused keyword is reported, not only the first, so one record can give several 8421
    // messages.
    bool refused = false;
    auto refuse = [&](const char* sub_keyword) {
      Report(sub_keyword, nullptr, kNotCreated);
      refused = true;
    };
    if (r_.matrix_dim) refuse("MATRIX_DIM");
    if (r_.guard_rails) refuse("GUARD_RAILS");
    if (r_.map_list) refuse("MAP_LIST");
    if (!QVCASAP2Characteristics::IsSupportedType(r_.type)) {
      char buffer[16];
      refuse(RefusedTypeName(r_.type, buffer));
    }
    return refused;
  }

  // For CURVE and MAP: false after reporting missing, unusable or surplus axes.
  bool AxesUsable() {
    // Missing axes are checked first, then unusable ones, then surplus ones, and the first failing
    // check ends the checks.
    if (r_.type != kCharCurve && r_.type != kCharMap) return true;
    const int needed = r_.type == kCharCurve ? 1 : 2;
    int count = 0;
    // Counting stops at the number needed, so any surplus is left to the check below.
    for (const Asap2AxisDescr* a = r_.axis_descr; a != nullptr && count < needed; a = a->next)
      ++count;
    if (count < needed) {
      stack_.Append(DDMsgWarning, kMsgCharAxisMissing, r_.name);
      return false;
    }
    // The first unusable axis ends the loop. Axes after it are not reported.
    for (const Asap2AxisDescr* a = r_.axis_descr; a != nullptr; a = a->next) {
      if (ReportUnusableAxis(*a)) return false;
    }
    // A CURVE with two AXIS_DESCR or a MAP with three makes the next check true and gives 8431.
    if (r_.axis_descr->next != nullptr && (needed == 1 || r_.axis_descr->next->next != nullptr)) {
      stack_.Append(DDMsgWarning, kMsgCharTooManyAxes, r_.name);
      return false;
    }
    return true;
  }

 private:
  // Only the first matching case of an axis is reported. A deposit of 1 is reported under the name
  // DIFFERENCE.
  bool ReportUnusableAxis(const Asap2AxisDescr& a) {
    if (a.attribute == kAxisCurve) {
      Report("CURVE_AXIS", nullptr, kNotCreated);
    } else if (a.curve_axis_ref != nullptr) {
      Report("CURVE_AXIS_REF", nullptr, kNotCreated);
    } else if (a.attribute == kAxisRes) {
      Report("RES_AXIS", nullptr, kNotCreated);
    } else if (a.deposit != nullptr && *a.deposit == 1) {
      Report("DEPOSIT", "DIFFERENCE", kNotCreated);
    } else {
      return false;
    }
    return true;
  }

  QVCDDMsgStack& stack_;
  const Asap2Characteristic& r_;
};

}  // namespace

bool QVCASAP2Characteristics::IsSupportedType(std::int32_t type) {
  return type == kCharValue || type == kCharCurve || type == kCharMap || type == kCharValBlk ||
         type == kCharAscii;
}

// Always returns 0, also for a refused record. Paint messages are pumped before any check, even
// for a null record.
int QVCASAP2Characteristics::OnCharacteristic(const Asap2Characteristic* record) {
  PumpPaintMessages();
  if (record == nullptr) return 0;
  Checks checks(message_stack_, *record);
  // Ignored keywords are reported before the refusals, so they appear even for a characteristic
  // that is not created.
  checks.ReportIgnored();
  if (checks.ReportRefused()) return 0;
  if (!checks.AxesUsable()) return 0;
  CreateCharacteristic(*record);
  return 0;
}
