// QVDDCIFDataNUXBase and its two devices: the sections of a NUX IF_DATA, and
// its text parse.
#include "ifdata/ifdata_nux.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "nux_text.h"
#include "parse_text.h"
#include "section_store.h"

namespace {

// Commit is noexcept and assigns tp_blob_ after it has already appended sources. This assert stops
// the build if a type change makes that move able to throw.
static_assert(std::is_nothrow_move_assignable_v<std::optional<QVCIFDataNUXTPBlob>>);

// Indexed by device number: 0 is NUX_VRA1 and 1 is NUX_PLO1.
constexpr const char* kDeviceNames[] = {"NUX_VRA1", "NUX_PLO1"};

}  // namespace

QVDDCIFDataNUXBase::QVDDCIFDataNUXBase() = default;
QVDDCIFDataNUXBase::QVDDCIFDataNUXBase(const QVDDCIFDataNUXBase&) = default;
QVDDCIFDataNUXBase& QVDDCIFDataNUXBase::operator=(const QVDDCIFDataNUXBase&) = default;
QVDDCIFDataNUXBase::~QVDDCIFDataNUXBase() = default;

// Any device other than 0 or 1 sets -1, meaning none selected, which makes Parse_IF_DATA refuse to
// parse. The name is cut to fit device_name_ with its terminator, and a null name gives an empty
// one.
void QVDDCIFDataNUXBase::SelectDevice(int device, const char* name) {
  if (device != 0 && device != 1) {
    current_device_ = -1;
    device_name_[0] = '\0';
    return;
  }
  current_device_ = device;
  std::size_t length = name != nullptr ? std::strlen(name) : 0;
  // If the byte at the cut is a UTF-8 continuation byte (10xxxxxx), the cut moves back over such
  // bytes to the lead byte. The partial character is then dropped whole.
  if (length >= sizeof(device_name_)) {
    length = sizeof(device_name_) - 1;
    // Never cut a UTF-8 character in two: step back over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  }
  if (length > 0) std::memcpy(device_name_, name, length);
  device_name_[length] = '\0';
}

// The reader lambda fills a separate model `add`, and the commit lambda merges it into this one.
// The error and notes of this call replace the earlier parse report, even on success.
int QVDDCIFDataNUXBase::Parse_IF_DATA(const Asap2AmlNode* /*aml*/, const char* text) {
  if (current_device_ != 0 && current_device_ != 1) {
    try {
      SetParseReport("no NUX device selected (NUX_VRA1 or NUX_PLO1)", {});
    } catch (...) {
      SetParseReport({}, {});  // the message itself did not fit in memory
    }
    return QVIFDataNoDevice;
  }
  const int device = current_device_;
  std::string error;
  std::vector<std::string> notes;
  int result = ifdata::ParseText<QVDDCIFDataNUXBase>(
      text,
      [device](ifdata::TextReader& reader, QVDDCIFDataNUXBase& add) {
        return ifdata::ReadNuxText(reader, device, kDeviceNames[device], add);
      },
      [this](QVDDCIFDataNUXBase&& add) { return Commit(std::move(add)); }, error, notes);
  SetParseReport(std::move(error), std::move(notes));
  return result;
}

// Appends the new sources. If a push_back throws, it pops back to the old size so that none of the
// new sources remain. TP_BLOB is replaced only after all the sources are in, and only when `add`
// has one, so a failure never leaves a half merge.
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

// Clears sources and TP_BLOB, but keeps the selected device and the descriptor names.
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

// Each device class fixes its device number and uses the device name both as the selected name and
// as the descriptor's IF_DATA name.
QVCIFDataVRA::QVCIFDataVRA() {
  SelectDevice(0, kDeviceNames[0]);
  SetIFDataDescriptor(kDeviceNames[0], nullptr);
}

QVCIFDataPLO::QVCIFDataPLO() {
  SelectDevice(1, kDeviceNames[1]);
  SetIFDataDescriptor(kDeviceNames[1], nullptr);
}
