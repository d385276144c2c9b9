// QVCIFDataCCP: the sections of an ASAP1B_CCP IF_DATA, and its text parse.
#include "ifdata/ifdata_ccp.h"

#include <string>
#include <type_traits>
#include <utility>

#include "ccp_text.h"
#include "parse_text.h"
#include "section_store.h"

using ifdata::AppendCopy;
using ifdata::CopySection;
using ifdata::ElementAt;

namespace {

// Commit moves the sections held once after the lists have grown: these
// moves must not fail, or a failed commit could leave half of it behind.
static_assert(std::is_nothrow_move_assignable_v<std::optional<QVCIFDataCCPTPBlob>>);
static_assert(std::is_nothrow_move_assignable_v<std::optional<QVCIFDataCCPSeedKey>>);
static_assert(std::is_nothrow_move_assignable_v<std::optional<QVCIFDataCCPChecksum>>);

// Appends the elements of `from` to `to` (moved); on failure `to` is cut back.
template <class List>
bool AppendAll(List& to, List& from) noexcept {
  // Moves each element of from onto the end of to. If a push_back throws, to is cut back to
  // old_size, while the elements already moved out of from stay in their moved-from state.
  const std::size_t old_size = to.size();
  try {
    for (auto& element : from) to.push_back(std::move(element));
  } catch (...) {
    while (to.size() > old_size) to.pop_back();
    return false;
  }
  return true;
}

}  // namespace

QVCIFDataCCP::QVCIFDataCCP() = default;
QVCIFDataCCP::QVCIFDataCCP(const QVCIFDataCCP&) = default;
QVCIFDataCCP& QVCIFDataCCP::operator=(const QVCIFDataCCP&) = default;
QVCIFDataCCP::~QVCIFDataCCP() = default;

// ParseText is given ReadCcpText to read the text and Commit to merge the result into this model.
// The error text and the notes are stored with SetParseReport whether or not the parse succeeded.
int QVCIFDataCCP::Parse_IF_DATA(const char* text) {
  std::string error;
  std::vector<std::string> notes;
  int result = ifdata::ParseText<QVCIFDataCCP>(
      text, ifdata::ReadCcpText, [this](QVCIFDataCCP&& add) { return Commit(std::move(add)); },
      error, notes);
  SetParseReport(std::move(error), std::move(notes));
  return result;
}

// Merges in two phases so the model changes only as a whole. First the four lists grow; any
// failure cuts them back to their old sizes and returns QVIFDataOutOfMemory. Only then are the
// single sections moved, which the static_asserts above show cannot throw.
int QVCIFDataCCP::Commit(QVCIFDataCCP&& add) noexcept {
  Data& from = add.data_;
  const std::size_t sources = data_.sources.size();
  const std::size_t rasters = data_.rasters.size();
  const std::size_t groups = data_.event_groups.size();
  // address_mappings is not trimmed below because it is appended last. If it fails, AppendAll has
  // already cut it back; if it succeeds, nothing after it can fail.
  if (!AppendAll(data_.sources, from.sources) || !AppendAll(data_.rasters, from.rasters) ||
      !AppendAll(data_.event_groups, from.event_groups) ||
      !AppendAll(data_.address_mappings, from.address_mappings)) {
    while (data_.sources.size() > sources) data_.sources.pop_back();
    while (data_.rasters.size() > rasters) data_.rasters.pop_back();
    while (data_.event_groups.size() > groups) data_.event_groups.pop_back();
    return QVIFDataOutOfMemory;
  }
  // A single section replaces this model's own only when the parsed text had one. For example,
  // parsing a text without a CHECKSUM block keeps the existing checksum.
  if (from.tp_blob) data_.tp_blob = std::move(from.tp_blob);
  if (from.seed_key) data_.seed_key = std::move(from.seed_key);
  if (from.checksum) data_.checksum = std::move(from.checksum);
  return QVIFDataOk;
}

int QVCIFDataCCP::SetTPBlob(const QVCIFDataCCPTPBlob* tp_blob) {
  return CopySection(data_.tp_blob, tp_blob);
}
int QVCIFDataCCP::AddSource(const QVCIFDataCCPSource* source) {
  return AppendCopy(data_.sources, source);
}
int QVCIFDataCCP::AddRaster(const QVCIFDataCCPRaster* raster) {
  return AppendCopy(data_.rasters, raster);
}
int QVCIFDataCCP::AddEventGroup(const QVCIFDataCCPEventGroup* event_group) {
  return AppendCopy(data_.event_groups, event_group);
}
int QVCIFDataCCP::SetSeedKey(const QVCIFDataCCPSeedKey* seed_key) {
  return CopySection(data_.seed_key, seed_key);
}
int QVCIFDataCCP::SetChecksum(const QVCIFDataCCPChecksum* checksum) {
  return CopySection(data_.checksum, checksum);
}
int QVCIFDataCCP::AddAddressMapping(const QVCIFDataAddressMapping* mapping) {
  return AppendCopy(data_.address_mappings, mapping);
}

// Afterwards no single section is set and every list is empty.
void QVCIFDataCCP::FreeAllocatedMembers() {
  data_.tp_blob.reset();
  data_.sources.clear();
  data_.rasters.clear();
  data_.event_groups.clear();
  data_.seed_key.reset();
  data_.checksum.reset();
  data_.address_mappings.clear();
}

const QVCIFDataCCPSource* QVCIFDataCCP::GetSourceByIdx(int index) const {
  return ElementAt(data_.sources, index);
}
const QVCIFDataCCPRaster* QVCIFDataCCP::GetRasterByIdx(int index) const {
  return ElementAt(data_.rasters, index);
}
const QVCIFDataCCPEventGroup* QVCIFDataCCP::GetEventGroupByIdx(int index) const {
  return ElementAt(data_.event_groups, index);
}
const QVCIFDataAddressMapping* QVCIFDataCCP::GetAddressMappingByIdx(int index) const {
  return ElementAt(data_.address_mappings, index);
}
