// QVCASAP2ModCommon: the keyword handler of MOD_COMMON: the module's deposit
// mode, byte order and base-type alignments.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). The settings are put back to their
// defaults at construction and at every MODULE begin, set by MOD_COMMON and
// read by the module-end writers; a MODULE without MOD_COMMON keeps the
// defaults.
#pragma once

#include <cstdint>

#include "src/asap2_generic.h"

class QVCASAP2RecordLayout;

// Indexes of the five alignments (ALIGNMENT_BYTE ... ALIGNMENT_FLOAT64_IEEE).
enum : int {
  kAlignByte = 0,
  kAlignWord = 1,
  kAlignLong = 2,
  kAlignFloat32 = 3,
  kAlignFloat64 = 4,
};
inline constexpr int kAlignmentCount = 5;

// Deposit modes (GetDepositMode).
enum : std::int32_t { kDepositAbsolute = 1, kDepositDifference = 2 };

class QVCASAP2ModCommon : public QVCASAP2Generic {
 public:
  QVCASAP2ModCommon();
  ~QVCASAP2ModCommon() override = default;

  // The MOD_COMMON callback's work: deposit, byte order and alignments from
  // `record`, ignored sub-keywords reported as message 8421. A null record
  // changes nothing. Returns 0.
  int ReadModCommon(const Asap2ModCommon* record);

  // Deposit mode 1, byte order 0, alignments 1, 2, 4, 4, 4.
  void ResetSettings();
  // Stores MapByteOrder(code).
  void SetModuleByteOrder(std::int32_t code);
  // The dictionary byte order of MOD_COMMON's BYTE_ORDER (0 without it).
  std::int32_t GetModuleByteOrder() const { return byte_order_; }
  // 1 for ABSOLUTE or no DEPOSIT, 2 for DIFFERENCE.
  std::int32_t GetDepositMode() const { return deposit_mode_; }
  // The alignment in bytes of `which` (kAlignByte ... kAlignFloat64); 0 for
  // an index out of range.
  std::int32_t GetAlignment(int which) const;

  // 1 when `layout` gives an alignment (> 0) for a data type class it uses
  // that differs from the module's, else 0 (also for a null layout).
  int AlignmentDiffers(const QVCASAP2RecordLayout* layout) const;

  // Writes the module's alignments as Int8 ... Float64 alignments on both
  // objects (message 8553 for each type that failed on either) and -1 as
  // Bitfield, Bool, Enum, Int, UInt, Union and Pointer alignment. Returns 0.
  int WriteAlignments(qvddapi::QVCDDBaseTypes& subsystem, qvddapi::QVCDDBaseTypes& target);

 private:
  void ReadDeposit(const std::int32_t* deposit);
  void ReadAlignments(const Asap2ModCommon& record);
  void ReportIgnored(const char* sub_keyword, const char* detail, const char* reason);

  std::int32_t deposit_mode_ = kDepositAbsolute;
  std::int32_t byte_order_ = 0;
  std::int32_t alignments_[kAlignmentCount] = {};
};
