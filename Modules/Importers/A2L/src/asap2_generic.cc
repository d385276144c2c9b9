/*
 * Shared helpers of the keyword handlers: group connection, value blocks, limits, bit mask
 * analysis, the CCP device address and two-step deletion of failed entries. A failed entry's
 * objects are either renamed with the "_###_" prefix and queued in deletion_list_
 * (MarkForDeletion), or deleted at once with the queue as fallback (DeleteEntryObjects);
 * DeleteMarked later deletes every queued object that still exists. The scratch wrappers are
 * reused by these methods, and ClearModuleData resets them and the queue without deleting
 * anything. WriteCcpDeviceAddress sets ccp_address_flag_, which HasCcpDeviceAddress returns.
 */
#include "src/asap2_generic.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "Handlers/variable_description.h"
#include "src/number_suffix.h"

using namespace qvddapi;

namespace {

// Upper bound for the width given to AnalyseBitMask.
constexpr std::uint32_t kMaxMaskWidth = 32;
// Prefix of the names of objects that failed and wait for deletion.
constexpr char kDeletionPrefix[] = "_###_";

// True when the chunk chain holds at least one byte.
bool HasData(const Asap2BlobChunk* chunk) {
  // Chunks with size 0 or null bytes are skipped, so a chain of only empty chunks counts as no
  // data.
  for (; chunk != nullptr; chunk = chunk->next)
    if (chunk->size > 0 && chunk->bytes != nullptr) return true;
  return false;
}

// Copies up to `count` bytes starting at `offset` of the blob into `out`;
// returns the number copied (fewer when the blob is shorter).
std::size_t ReadBlob(const Asap2BlobChunk* chunk, std::size_t offset, std::uint8_t* out,
                     std::size_t count) {
  // `offset` is counted across chunk boundaries. Example: chunks of 3 and 5 bytes, offset 2, count
  // 4: the first two bytes are skipped, then byte 3 of the first chunk and bytes 1 to 3 of the
  // second are copied.
  std::size_t copied = 0;
  for (; chunk != nullptr && copied < count; chunk = chunk->next) {
    if (chunk->bytes == nullptr) continue;
    for (std::size_t i = 0; i < chunk->size && copied < count; ++i) {
      if (offset > 0) {
        --offset;
        continue;
      }
      out[copied++] = chunk->bytes[i];
    }
  }
  return copied;
}

// The device address of an ASAP1B_CCP record: bytes 2 to 5 (little-endian,
// after the 2-byte address extension) of the first blob slot holding data.
// 0 when neither slot holds data or the blob is shorter than 6 bytes.
std::uint32_t CcpAddress(const Asap2IfData& record) {
  const Asap2BlobChunk* blob = nullptr;
  // kp_blob is preferred; dp_blob is used only when kp_blob holds no data.
  if (HasData(record.kp_blob))
    blob = record.kp_blob;
  else if (HasData(record.dp_blob))
    blob = record.dp_blob;
  std::uint8_t bytes[4] = {};
  // Example: blob bytes 2 to 5 of 0x78 0x56 0x34 0x12 give 0x12345678.
  if (blob == nullptr || ReadBlob(blob, 2, bytes, 4) < 4) return 0;
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

}  // namespace

// The class handles stay empty until ConnectGroups copies them.
QVCASAP2Generic::QVCASAP2Generic() : message_stack_(nullptr) {
  for (DDHandle& handle : variable_classes_) handle = kDDNoHandle;
}

QVCASAP2Generic::~QVCASAP2Generic() = default;

void QVCASAP2Generic::SetMessageStack(const QVCDDMsgStack& stack) { message_stack_ = stack; }

DDStatus QVCASAP2Generic::ConnectGroups(DDHandle variable_group, DDHandle symbol_group,
                                        DDHandle block_group, const DDHandle* classes) {
  if (variable_group == kDDNoHandle || symbol_group == kDDNoHandle || block_group == kDDNoHandle)
    return 1;
  // The statuses are ORed, so all three connects are attempted even when one fails, and any
  // failure makes the result nonzero.
  const DDStatus status = variable_group_.ConnectToDDObject(variable_group) |
                          symbol_group_.ConnectToDDObject(symbol_group) |
                          block_group_.ConnectToDDObject(block_group);
  // At this point the groups are already connected; only the class handles are left unchanged.
  if (classes == nullptr) return 1;
  // Exactly four handles are copied, so `classes` must point at at least four.
  std::memcpy(variable_classes_, classes, sizeof variable_classes_);
  return status;
}

DDStatus QVCASAP2Generic::AddValueBlock(const char* name, std::int32_t block_type,
                                        DDHandle variable, DDHandle* block) {
  DDStatus status = DD_OK;
  // Each call overwrites scratch_block_; the handle is handed out before any status check.
  scratch_block_ = block_group_.AddBlockObject(name, &status, 0);
  // The handle goes out whenever the block exists, so a caller can always
  // mark it for deletion.
  if (block != nullptr && scratch_block_.IsValid()) *block = scratch_block_.GetHandle();
  // Each step returns at the first failing status, skipping the remaining steps.
  if (status != DD_OK) return status;
  status = scratch_block_.SetBlockType(block_type);
  if (status != DD_OK) return status;
  scratch_block_variable_ = scratch_block_.AddBlockVariable("Value", &status, 0);
  if (status != DD_OK) return status;
  return scratch_block_variable_.SetVariableRef(variable);
}

int QVCASAP2Generic::SetLimits(QVCDDVariable& variable, const double* lower, const double* upper,
                               int extended) {
  if (lower == nullptr || upper == nullptr) return 1;
  double minimum = *lower;
  double maximum = *upper;
  // Example: lower 10 and upper -5 are written as minimum -5 and maximum 10.
  if (maximum < minimum) std::swap(minimum, maximum);
  DDStatus a, b;
  if (extended == 1) {
    a = variable.SetExtendedMin(minimum);
    b = variable.SetExtendedMax(maximum);
  } else {
    a = variable.SetMin(minimum);
    b = variable.SetMax(maximum);
  }
  // Both writes are always attempted; either failure gives 1.
  return a != DD_OK || b != DD_OK ? 1 : 0;
}

std::int32_t QVCASAP2Generic::MapByteOrder(std::int32_t code) {
  return code == 0 || code == 2 ? -1 : 0;
}

// Only reorders the arguments for the free function; its result is dropped.
void QVCASAP2Generic::AppendNumberSuffix(std::uint32_t number, char* text, std::size_t capacity,
                                         int style) {
  (void)::AppendNumberSuffix(text, capacity, number, style);
}

// Copies the terminator too; on failure *out is left unchanged.
int QVCASAP2Generic::DuplicateString(char** out, const char* text) {
  if (out == nullptr || text == nullptr) return 1;
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) return 1;
  std::memcpy(copy, text, size);
  *out = copy;
  return 0;
}

// Example, mask 0b1011 and width 8: bits 0 and 1 count, bit 2 is a gap (count 3, result 0), bit 3
// gives count 4, and at bit 4 nothing is left, so start 0, count 4. Mask 0b0110 gives start 1,
// count 2, result 1. Because a zero bit counts as a gap while any higher bit is set, bits above
// `width` can make a mask count as having gaps, and a negative mask never reaches v == 0.
int QVCASAP2Generic::AnalyseBitMask(std::uint32_t width, std::int32_t mask, std::int32_t* start_bit,
                                    std::uint32_t* bit_count) {
  if (width > kMaxMaskWidth) width = kMaxMaskWidth;
  std::uint32_t count = 0;
  std::int32_t start = -1;
  int result = 1;
  if (mask == 0) {
    count = width;
    start = 0;
  } else {
    for (std::uint32_t i = 0; i < width; ++i) {
      const std::int32_t v = mask >> i;  // arithmetic shift: the sign stays
      if (v & 1) {
        ++count;
        if (start == -1) start = std::int32_t(i);
      } else if (start != -1) {
        // No set bit remains above, so zeros past the highest set bit are not counted.
        if (v == 0) break;
        ++count;
        result = 0;
      }
    }
  }
  if (start_bit != nullptr) *start_bit = start;
  if (bit_count != nullptr) *bit_count = count;
  return result;
}

DDStatus QVCASAP2Generic::WriteCcpDeviceAddress(QVCDDObject& object, const Asap2IfData* first) {
  // Reset on each call, so the flag reflects only the last call.
  ccp_address_flag_ = 0;
  for (const Asap2IfData* record = first; record != nullptr; record = record->next) {
    // Records without a name, or with any other name, are skipped.
    if (record->name == nullptr || std::strcmp(record->name, "ASAP1B_CCP") != 0) continue;
    const DDStatus status = object.WriteUInt32Scalar2DDK("DeviceAddress", CcpAddress(*record));
    if (status == DD_OK) ccp_address_flag_ = 1;
    // Only the first matching record is written; the return ends the walk.
    return status;
  }
  // Without a CCP record nothing is written and the flag stays 0.
  return DD_OK;
}

int QVCASAP2Generic::HasCcpDeviceAddress() { return ccp_address_flag_; }

void QVCASAP2Generic::MarkForDeletion(const QVCASAP2VariableDescription& entry) {
  const std::string new_name = std::string(kDeletionPrefix) + entry.Name();
  const DDHandle handles[] = {entry.variable, entry.value_block, entry.symbol};
  // The variable and value block are always queued; DeleteMarked skips handles that no longer
  // refer to a valid object.
  const std::size_t count = entry.symbol == kDDNoHandle ? 2 : 3;
  for (std::size_t i = 0; i < count; ++i) {
    const DDHandle handle = handles[i];
    // The rename result is ignored; the handle is queued either way.
    scratch_object_.SetHandle(handle);
    (void)scratch_object_.Rename(new_name.c_str());
    deletion_list_.push_back(handle);
  }
}

void QVCASAP2Generic::DeleteEntryObjects(QVCASAP2VariableDescription& entry) {
  // The value block, whose "Value" block variable refers to the variable, is deleted first, and
  // the variable last.
  for (DDHandle* handle : {&entry.value_block, &entry.symbol, &entry.variable}) {
    if (*handle == kDDNoHandle) continue;
    scratch_object_.SetHandle(*handle);
    // A failed deletion falls back to the queue, and the entry's handle is cleared either way.
    if (scratch_object_.Delete() != DD_OK) deletion_list_.push_back(*handle);
    *handle = kDDNoHandle;
  }
  // Leaves the scratch wrapper holding no handle of a deleted object.
  scratch_object_.SetHandle(kDDNoHandle);
}

void QVCASAP2Generic::DeleteMarked() {
  // Handles whose objects are gone or invalid are skipped instead of deleted.
  for (DDHandle handle : deletion_list_) {
    scratch_object_.SetHandle(handle);
    if (scratch_object_.IsValid()) (void)scratch_object_.Delete();
  }
  // Assigning a fresh vector also releases the queue's storage.
  deletion_list_ = decltype(deletion_list_)();
  scratch_object_.SetHandle(kDDNoHandle);
}

// Drops the queue without deleting the queued objects.
void QVCASAP2Generic::ClearModuleData() {
  deletion_list_ = decltype(deletion_list_)();
  scratch_object_.SetHandle(kDDNoHandle);
  scratch_block_.SetHandle(kDDNoHandle);
  scratch_block_variable_.SetHandle(kDDNoHandle);
}
