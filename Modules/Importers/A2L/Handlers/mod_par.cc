// The MOD_PAR callback's work: ignored sub-keywords, memory segments (or,
// without them, memory layouts), the EPROM identifier and its address, and
// the calibration methods, all written at once into the current build.
#include "Handlers/mod_par.h"

#include <cstdio>

#include "Handlers/free_name.h"
#include "Handlers/module_objects.h"
#include "Handlers/module_settings_messages.h"
#include "Handlers/project_messages.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

constexpr char kSegmentObject[] = "MemorySegment' object corresponding to MEMORY_SEGMENT ";
constexpr char kLayoutObject[] = "MemorySegment' object corresponding to MEMORY_LAYOUT ";

// The label of MEMORY_LAYOUT number `number`: "No.1", "No.2", ...
struct LayoutLabel {
  explicit LayoutLabel(int number) { std::snprintf(text, sizeof text, "No.%d", number); }
  char text[24];
};

// A memory segment of `build` under a free name derived from `base`.
QVCDDMemorySegment AddSegment(QVCDDBuild& build, const char* base, DDStatus* status) {
  return CreateUnderFreeName<QVCDDMemorySegment>(base, status,
                                                 [&](const char* name, DDStatus* s, int flag) {
                                                   return build.AddMemorySegment(name, s, flag);
                                                 });
}

}  // namespace

int QVCASAP2ModPar::ReadModPar(const Asap2ModPar* record) {
  if (record == nullptr) return 0;
  if (record->ecu_calibration_offset != nullptr) ReportIgnored("ECU_CALIBRATION_OFFSET");
  if (record->system_constants != nullptr) ReportIgnored("SYSTEM_CONSTANT");
  QVCDDBuild& build = ModuleObjects().build;
  WriteMemorySegments(build, record->memory_segments);
  if (record->memory_layouts != nullptr) {
    if (record->memory_segments != nullptr)
      (void)message_stack_.Append(DDMsgWarning, kMsgLayoutsSkipped);
    else
      WriteMemoryLayouts(build, record->memory_layouts);
  }
  WriteTargetIdentifier(build, *record);
  if (record->calibration_methods != nullptr)
    WriteCalibrationMethods(build, record->calibration_methods);
  return 0;
}

void QVCASAP2ModPar::ReportIgnored(const char* sub_keyword) {
  (void)ReportKeyword(message_stack_, DDMsgWarning, "MOD_PAR", nullptr, sub_keyword, nullptr,
                      "The keyword is ignored.");
}

// Segments are numbered from 1 in file order, failed ones included, for
// their IF_DATA.
void QVCASAP2ModPar::WriteMemorySegments(QVCDDBuild& build, const Asap2MemorySegment* first) {
  int number = 0;
  for (const Asap2MemorySegment* record = first; record != nullptr; record = record->next) {
    ++number;
    DDStatus status = DD_OK;
    QVCDDMemorySegment segment = AddSegment(build, record->name, &status);
    if (status != DD_OK || !segment.IsValid()) {
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectNotCreated, kSegmentObject, record->name);
      continue;
    }
    if (WriteMemorySegment(segment, *record) == 1) {
      (void)segment.Delete();
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectDeleted, kSegmentObject, record->name);
      continue;
    }
    (void)StoreSegmentIFData(segment, record->if_data, number);
  }
}

// A layout has no name: its object and its messages use its label.
void QVCASAP2ModPar::WriteMemoryLayouts(QVCDDBuild& build, const Asap2MemoryLayout* first) {
  int number = 0;
  for (const Asap2MemoryLayout* record = first; record != nullptr; record = record->next) {
    const LayoutLabel label(++number);
    DDStatus status = DD_OK;
    QVCDDMemorySegment segment = AddSegment(build, label.text, &status);
    if (status != DD_OK || !segment.IsValid()) {
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectNotCreated, kLayoutObject, label.text);
      continue;
    }
    const int result = WriteMemoryLayout(segment, *record);
    if (result != 0)
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectIncomplete, kLayoutObject, label.text);
    if (result == 1) {
      (void)segment.Delete();
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectDeleted, kLayoutObject, label.text);
      continue;
    }
    (void)StoreSegmentIFData(segment, record->if_data, number);
  }
}

// EPK and ADDR_EPK; the address is the unsigned 32-bit value of the file.
void QVCASAP2ModPar::WriteTargetIdentifier(QVCDDBuild& build, const Asap2ModPar& record) {
  if (record.epk != nullptr) (void)build.SetTargetInfoEPROMIdentifier(record.epk);
  if (record.addr_epk != nullptr)
    (void)build.SetTargetInfoEPROMIdentifierAddress(static_cast<std::uint32_t>(*record.addr_epk));
}

// The IF_DATA of memory segments and layouts is stored by the IF_DATA
// handling; until then the segments are kept without it.
int QVCASAP2ModPar::StoreSegmentIFData(QVCDDMemorySegment& segment, const Asap2IfData* first,
                                       int number) {
  (void)segment;
  (void)first;
  (void)number;
  return 0;
}
