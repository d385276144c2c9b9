// The properties of one memory segment of the build: from a MEMORY_SEGMENT
// (name, description, content, type, location, addresses) or a MEMORY_LAYOUT
// (content and addresses only), and the parser's codes mapped to the
// dictionary's values.
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "Handlers/mod_par.h"
#include "Handlers/module_settings_messages.h"

using namespace qvddapi;

namespace {

constexpr int kMirrorCount = 5;
// The mirror address that says "no mirror".
constexpr std::int32_t kNoMirror = -1;

// Program types 0 ... 7 (CODE, DATA, OFFLINE_DATA, VARIABLES, SERAM,
// RESERVED, CALIBRATION_VARIABLES, EXCLUDE_FROM_FLASH) to memory contents;
// the parser's 99 (no program type) is past the end.
constexpr std::int32_t kMemoryContents[] = {1, 2, 3, 6, 4, 5, 7, 8};
// Memory types 0 ... 5 (EEPROM, EPROM, FLASH, RAM, ROM, REGISTER); NOT_IN_ECU
// has no memory type of its own.
constexpr std::int32_t kMemoryTypes[] = {1, 2, 3, 4, 5, 6};

}  // namespace

std::string HexText(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%" PRIx32, static_cast<std::uint32_t>(value));
  return text;
}

std::string MirrorAddressText(std::int32_t value) {
  return value == kNoMirror ? std::string("-1") : HexText(value);
}

std::int32_t QVCASAP2ModPar::MapMemoryContent(std::uint32_t program_type) {
  return program_type < std::size(kMemoryContents) ? kMemoryContents[program_type] : 0;
}

std::int32_t QVCASAP2ModPar::MapMemoryType(std::uint32_t memory_type) {
  return memory_type < std::size(kMemoryTypes) ? kMemoryTypes[memory_type] : 0;
}

int QVCASAP2ModPar::WriteMemorySegment(QVCDDMemorySegment& segment,
                                       const Asap2MemorySegment& record) {
  const char* name = record.name;
  auto failed = [&](DDStatus status, const char* property) {
    if (status == DD_OK) return false;
    (void)message_stack_.Append(DDMsgWarning, kMsgSegmentProperty, name, property);
    return true;
  };
  if (failed(segment.SetMemorySegmentName(name), "MemorySegmentName")) return 1;
  const int result = failed(segment.SetDescription(record.long_identifier), "Description") ? 2 : 0;
  if (failed(segment.SetMemoryContent(MapMemoryContent(record.program_type)), "MemoryContent") ||
      failed(segment.SetMemoryType(MapMemoryType(record.memory_type)), "MemoryType") ||
      failed(segment.SetStartAddress(HexText(record.address).c_str()), "StartAddress") ||
      failed(segment.SetSize(HexText(record.size).c_str()), "Size") ||
      failed(segment.SetMemoryLocation(record.attribute + 1), "MemoryLocation"))
    return 1;
  if (!WriteMirrorAddresses(segment, record.offsets, true)) {
    (void)message_stack_.Append(DDMsgWarning, kMsgSegmentProperty, name, "MirrorAddress");
    return 1;
  }
  return result;
}

int QVCASAP2ModPar::WriteMemoryLayout(QVCDDMemorySegment& segment,
                                      const Asap2MemoryLayout& record) {
  const DDStatus content = segment.SetMemoryContent(MapMemoryContent(record.program_type));
  const DDStatus start = segment.SetStartAddress(HexText(record.address).c_str());
  const DDStatus size = segment.SetSize(HexText(record.size).c_str());
  if (content != DD_OK || start != DD_OK || size != DD_OK) return 1;
  return WriteMirrorAddresses(segment, record.offsets, false) ? 0 : 2;
}

bool QVCASAP2ModPar::WriteMirrorAddresses(QVCDDMemorySegment& segment, const std::int32_t* offsets,
                                          bool stop_at_failure) {
  bool all_written = true;
  for (int i = 0; i < kMirrorCount && (all_written || !stop_at_failure); ++i)
    all_written &= segment.AddMirrorAddress(MirrorAddressText(offsets[i]).c_str()) == DD_OK;
  return all_written;
}
