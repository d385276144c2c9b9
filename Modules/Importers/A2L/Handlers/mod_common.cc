// The MOD_COMMON settings: deposit mode, byte order and the alignments of the
// base types, held for the module-end writers.
#include "Handlers/mod_common.h"

#include <string>

#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

constexpr char kModCommon[] = "MOD_COMMON";
constexpr char kIgnored[] = "The keyword is ignored.";
// Parser DEPOSIT code of DIFFERENCE.
constexpr std::int32_t kDepositCodeDifference = 1;
// Parser BYTE_ORDER code taken when MOD_COMMON has no BYTE_ORDER (MSB_FIRST).
constexpr std::int32_t kByteOrderCodeAbsent = 3;
// Largest alignment a target uses.
constexpr std::int32_t kMaxAlignment = 8;

constexpr std::int32_t kDefaultAlignments[kAlignmentCount] = {1, 2, 4, 4, 4};
constexpr const char* kAlignmentKeywords[kAlignmentCount] = {
    "ALIGNMENT_BYTE", "ALIGNMENT_WORD", "ALIGNMENT_LONG", "ALIGNMENT_FLOAT32_IEEE",
    "ALIGNMENT_FLOAT64_IEEE"};

// 1, 2, 4 or 8.
bool IsUsableAlignment(std::int32_t value) {
  return value > 0 && value <= kMaxAlignment && (value & (value - 1)) == 0;
}

}  // namespace

QVCASAP2ModCommon::QVCASAP2ModCommon() { ResetSettings(); }

void QVCASAP2ModCommon::ResetSettings() {
  deposit_mode_ = kDepositAbsolute;
  byte_order_ = 0;
  for (int i = 0; i < kAlignmentCount; ++i) alignments_[i] = kDefaultAlignments[i];
}

void QVCASAP2ModCommon::SetModuleByteOrder(std::int32_t code) { byte_order_ = MapByteOrder(code); }

std::int32_t QVCASAP2ModCommon::GetAlignment(int which) const {
  return which >= 0 && which < kAlignmentCount ? alignments_[which] : 0;
}

int QVCASAP2ModCommon::ReadModCommon(const Asap2ModCommon* record) {
  if (record == nullptr) return 0;
  ReadDeposit(record->deposit);
  SetModuleByteOrder(record->byte_order != nullptr ? *record->byte_order : kByteOrderCodeAbsent);
  if (record->s_rec_layout != nullptr) ReportIgnored("S_REC_LAYOUT", nullptr, kIgnored);
  if (record->data_size != nullptr) ReportIgnored("DATA_SIZE", nullptr, kIgnored);
  ReadAlignments(*record);
  return 0;
}

void QVCASAP2ModCommon::ReadDeposit(const std::int32_t* deposit) {
  if (deposit != nullptr && *deposit == kDepositCodeDifference) {
    ReportIgnored("DEPOSIT", "DIFFERENCE", "All axis using this deposit are ignored.");
    deposit_mode_ = kDepositDifference;
  } else {
    deposit_mode_ = kDepositAbsolute;
  }
}

// A given alignment replaces the default; one that no target uses (not 1, 2,
// 4 or 8) is reported and the default stays.
void QVCASAP2ModCommon::ReadAlignments(const Asap2ModCommon& record) {
  const std::int32_t* const given[kAlignmentCount] = {
      record.alignment_byte, record.alignment_word, record.alignment_long, record.alignment_float32,
      record.alignment_float64};
  for (int i = 0; i < kAlignmentCount; ++i) {
    alignments_[i] = kDefaultAlignments[i];
    if (given[i] == nullptr) continue;
    if (IsUsableAlignment(*given[i])) {
      alignments_[i] = *given[i];
    } else {
      const std::string value = std::to_string(*given[i]);
      ReportIgnored(kAlignmentKeywords[i], value.c_str(),
                    "The alignment is not 1, 2, 4 or 8; the default is kept.");
    }
  }
}

void QVCASAP2ModCommon::ReportIgnored(const char* sub_keyword, const char* detail,
                                      const char* reason) {
  (void)ReportKeyword(message_stack_, DDMsgWarning, kModCommon, nullptr, sub_keyword, detail,
                      reason);
}
