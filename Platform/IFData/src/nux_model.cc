// QVDDCIFDataNUXBase and its two devices: the sections of a NUX IF_DATA, and
// its text parse.
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ifdata/ifdata_nux.h"
#include "nux_text.h"
#include "section_store.h"
#include "text_reader.h"

namespace {

static_assert(std::is_nothrow_move_assignable_v<std::optional<QVCIFDataNUXTPBlob>>);

constexpr const char* kDeviceNames[] = {"NUX_VRA1", "NUX_PLO1"};

}  // namespace

QVDDCIFDataNUXBase::QVDDCIFDataNUXBase() = default;
QVDDCIFDataNUXBase::QVDDCIFDataNUXBase(const QVDDCIFDataNUXBase&) = default;
QVDDCIFDataNUXBase& QVDDCIFDataNUXBase::operator=(const QVDDCIFDataNUXBase&) = default;
QVDDCIFDataNUXBase::~QVDDCIFDataNUXBase() = default;

void QVDDCIFDataNUXBase::SelectDevice(int device, const char* name) {
  if (device != 0 && device != 1) {
    current_device_ = -1;
    device_name_[0] = '\0';
    return;
  }
  current_device_ = device;
  std::size_t length = name != nullptr ? std::strlen(name) : 0;
  if (length >= sizeof(device_name_)) {
    length = sizeof(device_name_) - 1;
    // Never cut a UTF-8 character in two: step back over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  }
  if (length > 0) std::memcpy(device_name_, name, length);
  device_name_[length] = '\0';
}

int QVDDCIFDataNUXBase::Parse_IF_DATA(const Asap2AmlNode* /*aml*/, const char* text) {
  if (text == nullptr) {
    SetParseReport("no text", {});
    return QVIFDataNullArgument;
  }
  if (current_device_ != 0 && current_device_ != 1) {
    SetParseReport("no NUX device selected (NUX_VRA1 or NUX_PLO1)", {});
    return QVIFDataNoDevice;
  }
  try {
    QVDDCIFDataNUXBase add;
    ifdata::TextReader reader{std::string_view(text)};
    int result = ifdata::ReadNuxText(reader, current_device_, kDeviceNames[current_device_], add);
    if (result == QVIFDataOk) result = Commit(std::move(add));
    std::string error = result == QVIFDataOutOfMemory ? "out of memory" : reader.error();
    SetParseReport(std::move(error), std::move(reader.notes()));
    return result;
  } catch (...) {
    SetParseReport("out of memory", {});
    return QVIFDataOutOfMemory;
  }
}

int QVDDCIFDataNUXBase::Commit(QVDDCIFDataNUXBase&& add) noexcept {
  const std::size_t old_size = sources_.size();
  try {
    for (auto& source : add.sources_) sources_.push_back(std::move(source));
  } catch (...) {
    while (sources_.size() > old_size) sources_.pop_back();
    return QVIFDataOutOfMemory;
  }
  if (add.tp_blob_) tp_blob_ = std::move(add.tp_blob_);
  return QVIFDataOk;
}

int QVDDCIFDataNUXBase::GetNumberOfSources() const { return static_cast<int>(sources_.size()); }

const QVDDCIFDataNUXSource* QVDDCIFDataNUXBase::GetSourceByIdx(int index) const {
  return ifdata::ElementAt(sources_, index);
}

const QVCIFDataNUXTPBlob* QVDDCIFDataNUXBase::GetTPBlob() const {
  return tp_blob_ ? &*tp_blob_ : nullptr;
}

int QVDDCIFDataNUXBase::GetCurrentDevice() const { return current_device_; }

const char* QVDDCIFDataNUXBase::GetCurrentDeviceName() const { return device_name_; }

void QVDDCIFDataNUXBase::FreeAllocatedMembers() {
  sources_.clear();
  tp_blob_.reset();
}

int QVDDCIFDataNUXBase::AddSource(const QVDDCIFDataNUXSource* source) {
  return ifdata::AppendCopy(sources_, source);
}

int QVDDCIFDataNUXBase::SetTPBlob(const QVCIFDataNUXTPBlob* tp_blob) {
  return ifdata::CopySection(tp_blob_, tp_blob);
}

QVCIFDataVRA::QVCIFDataVRA() {
  SelectDevice(0, kDeviceNames[0]);
  SetIFDataDescriptor(kDeviceNames[0], nullptr);
}

QVCIFDataPLO::QVCIFDataPLO() {
  SelectDevice(1, kDeviceNames[1]);
  SetIFDataDescriptor(kDeviceNames[1], nullptr);
}
