// QVCASAP2ModPar: the keyword handler of MOD_PAR: memory segments (or memory
// layouts), calibration methods and the EPROM identifier of the target.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). MOD_PAR writes at once into the
// build of the MODULE being read (ModuleObjects().build); the handler keeps
// nothing between callbacks.
#pragma once

#include <cstdint>
#include <string>

#include "src/asap2_generic.h"

class QVCASAP2ModPar : public QVCASAP2Generic {
 public:
  QVCASAP2ModPar() = default;
  ~QVCASAP2ModPar() override = default;

  // The MOD_PAR callback's work on the current build. A null record changes
  // nothing. Every failure is a message; returns 0.
  int ReadModPar(const Asap2ModPar* record);

  // Writes the properties of MEMORY_SEGMENT `record` on `segment`. Returns 0,
  // 2 when only the description failed (the segment is usable), or 1 at the
  // first other failure; each failure appends message 8475.
  int WriteMemorySegment(qvddapi::QVCDDMemorySegment& segment, const Asap2MemorySegment& record);
  // Writes content, start address, size and the mirror addresses of
  // MEMORY_LAYOUT `record` on `segment`. Returns 0, 1 when content, start
  // address or size failed (the segment is unusable; mirrors are not
  // written), or 2 when a mirror address failed.
  int WriteMemoryLayout(qvddapi::QVCDDMemorySegment& segment, const Asap2MemoryLayout& record);
  // Adds one calibration method to `build` for each record of the list
  // starting at `first`, with version, description and handles.
  void WriteCalibrationMethods(qvddapi::QVCDDBuild& build, const Asap2CalMethod* first);

  // Parser program type code to the dictionary's memory content, and memory
  // type code to memory type; 0 for a code without a meaning.
  static std::int32_t MapMemoryContent(std::uint32_t program_type);
  static std::int32_t MapMemoryType(std::uint32_t memory_type);

  // Stores the IF_DATA records starting at `first` of the memory segment or
  // layout number `number` (counted from 1) below `segment`. Returns 0 or 1.
  int StoreSegmentIFData(qvddapi::QVCDDMemorySegment& segment, const Asap2IfData* first,
                         int number);

 private:
  void ReportIgnored(const char* sub_keyword);
  void WriteMemorySegments(qvddapi::QVCDDBuild& build, const Asap2MemorySegment* first);
  void WriteMemoryLayouts(qvddapi::QVCDDBuild& build, const Asap2MemoryLayout* first);
  void WriteTargetIdentifier(qvddapi::QVCDDBuild& build, const Asap2ModPar& record);
  void WriteCalibrationHandles(qvddapi::QVCDDCalibrationMethod& method, const char* method_text,
                               const Asap2CalHandle* first);
  // Adds the five mirror addresses in order, all of them or (stop_at_failure)
  // up to the first that fails; false when one failed.
  bool WriteMirrorAddresses(qvddapi::QVCDDMemorySegment& segment, const std::int32_t* offsets,
                            bool stop_at_failure);
};

// Text forms of addresses and sizes, from the 32-bit value read as unsigned:
// lower-case hexadecimal without prefix ("a000", "80000000", "ffffffff").
std::string HexText(std::int32_t value);
// A mirror address: "-1" for 0xFFFFFFFF (no mirror), else HexText.
std::string MirrorAddressText(std::int32_t value);
