// The API heap, text lists, the message stack, environment and global
// properties, and the typed-wrapper calls that are more than one property.
#include <cstdlib>
#include <cstring>
#include <string>

#include "api_internal.h"
#include "qvddapi/qvddapi.h"

namespace qvddapi {

using qvdd::Current;
using qvdd::Resolve;

// The fault hook is checked first, so an injected fault makes any allocation return null. If count
// * size would exceed SIZE_MAX, the result is null rather than a wrapped, smaller block. A zero
// count or size is raised to 1, so calloc(0, 8) becomes calloc(1, 8) and a request of zero bytes
// still yields a freeable block.
void* DDAPIHeapCalloc(std::size_t count, std::size_t size) {
  if (qvdd::FaultCheck("DDAPIHeapCalloc")) return nullptr;
  if (size && count > SIZE_MAX / size) return nullptr;
  return std::calloc(count ? count : 1, size ? size : 1);
}

// This is the release for every block from DDAPIHeapCalloc, including the copies GetName and
// GetEnvVar hand out. Those blocks come from std::calloc, so std::free matches them.
void DDAPIHeapFree(void* block) { std::free(block); }

// --- QVCListOfCharBuffers ---

namespace {
// A null text is copied as an empty string, so the result is null only when malloc fails.
char* DupText(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  auto* p = static_cast<char*>(std::malloc(n + 1));
  if (!p) return nullptr;
  if (n) std::memcpy(p, text, n);
  p[n] = '\0';
  return p;
}
}  // namespace

// If the copy fails, text_ is left null; AddToTail checks for this before linking a node.
QVCListOfCharBuffers::QVCListOfCharBuffers(const char* text) : text_(DupText(text)) {}

QVCListOfCharBuffers::~QVCListOfCharBuffers() {
  std::free(text_);
  // Free the chain iteratively: long lists must not recurse deeply.
  QVCListOfCharBuffers* n = next_;
  // Detaching the chain before the loop keeps this destructor from seeing the nodes again.
  next_ = nullptr;
  while (n) {
    QVCListOfCharBuffers* after = n->next_;
    // Cutting each node loose before deleting it means its destructor frees only its own text and
    // does not walk the rest of the chain.
    n->next_ = nullptr;
    delete n;
    n = after;
  }
}

// tail_ must point at the last node when this is called. On an allocation failure the list is left
// unchanged and false is returned.
bool QVCListOfCharBuffers::AddToTail(const char* text) {
  auto* node = new (std::nothrow) QVCListOfCharBuffers(text);
  if (!node || (!node->text_)) {
    delete node;
    return false;
  }
  tail_->next_ = node;
  tail_ = node;
  return true;
}

// The count starts at this node and walks every link, so it is linear and includes the head. A
// list built from one text plus two AddToTail calls gives 3.
std::uint32_t QVCListOfCharBuffers::GetCount() const {
  std::uint32_t n = 0;
  for (const QVCListOfCharBuffers* p = this; p; p = p->next_) ++n;
  return n;
}

// --- QVCDDMsgStack ---

namespace {
// Entries kept beyond the capacity so that a run's closing messages survive.
constexpr std::uint32_t kReserve = 16;
}  // namespace

// The return value warns before the stack is full. With a capacity of 100, the entry added at
// count 99 is stored but returns kDDMsgStackFull. Entries keep being stored up to count 115, which
// is 116 in all. From count 116 on, an entry is only counted in messages_dropped.
long QVCDDMsgStack::Append(DDMsgType type, std::uint16_t number, const char* text1,
                           const char* text2) {
  if (DDStatus f = qvdd::FaultCheck("Append")) return f;
  qvdd::Dictionary& d = Current();
  std::size_t count = d.messages.size();
  bool full = count + 1 >= d.message_capacity;
  if (count >= std::size_t(d.message_capacity) + kReserve) {
    ++d.messages_dropped;
    return kDDMsgStackFull;
  }
  try {
    // The two flags record whether a text was null, which an empty string alone could not tell
    // apart.
    d.messages.push_back({static_cast<std::uint16_t>(type), number, text1 != nullptr,
                          text2 != nullptr, text1 ? text1 : "", text2 ? text2 : ""});
  } catch (const std::bad_alloc&) {
    ++d.messages_dropped;
    return kDDMsgStackFull;
  }
  return full ? kDDMsgStackFull : 0;
}

// --- Environment and global properties ---

DDStatus QVCDDDataDictionary::GetEnvVar(const char* name, char** value, std::uint32_t* size) {
  // *size is both input and output. The buffer is max(value length + 1, *size), zero-filled. For
  // the value "abc", *size 0 gives 4 and *size 10 gives 10. The caller frees *value with
  // DDAPIHeapFree. *value is cleared before the fault check, so every later failure leaves it
  // null.
  if (!name || !value || !size) return DD_ERR_INVALID_ARGUMENT;
  *value = nullptr;
  if (DDStatus f = qvdd::FaultCheck("GetEnvVar")) return f;
  const auto& env = Current().env;
  auto it = env.find(name);
  if (it == env.end()) return DD_ERR_NOT_FOUND;
  std::size_t need = it->second.size() + 1;
  std::size_t n = need > *size ? need : *size;
  *value = static_cast<char*>(DDAPIHeapCalloc(n, 1));
  if (!*value) return DD_ERR_OUT_OF_MEMORY;
  std::memcpy(*value, it->second.c_str(), need);
  *size = static_cast<std::uint32_t>(n);
  return DD_OK;
}

// DDSetGlobalProperty rejects any record whose size field differs from this structure's size, so
// records are prepared here first.
DDStatus DDInitGlobalPropertyStruct(DDGlobalProperty* record) {
  if (!record) return DD_ERR_INVALID_ARGUMENT;
  std::memset(record, 0, sizeof *record);
  record->size = sizeof *record;
  record->version = 1;
  return DD_OK;
}

// Only dictionary handle 0 is accepted. A second value for the same property_id replaces the
// first, and every call marks the settings as changed.
DDStatus DDSetGlobalProperty(DDHandle dict, const DDGlobalProperty* record) {
  if (!record || record->size != sizeof *record) return DD_ERR_INVALID_ARGUMENT;
  if (dict != 0) return DD_ERR_INVALID_HANDLE;
  if (DDStatus f = qvdd::FaultCheck("DDSetGlobalProperty")) return f;
  qvdd::Dictionary& d = Current();
  d.globals[record->property_id] = record->value;
  d.settings_dirty = true;
  return DD_OK;
}

// --- Typed wrappers ---

QVCDDBlockRef QVCDDBlockGroup::AddBlockRef(const char* name, DDHandle block, DDStatus* status,
                                           int flag) {
  DDStatus local;
  DDStatus& st = status ? *status : local;
  qvdd::Store& s = Current().store;
  // This is recorded before CreateChild because with flag 1 CreateChild can return an already
  // existing reference. The cleanup below must not delete such a reference.
  const bool existed =
      name != nullptr && s.Alive(handle_) && s.FindChild(handle_, name) != kDDNoHandle;
  QVCDDBlockRef ref(CreateChild("AddBlockRef", nullptr, DDKind::BlockRef, name, &st, flag));
  if (st == DD_OK) st = ref.SetBlockRef(block);
  if (st == DD_OK) return ref;
  // A reference made here whose block could not be set is removed again: a
  // failed call leaves the group as it was.
  if (!existed && s.Alive(ref.GetHandle())) s.Delete(ref.GetHandle());
  return QVCDDBlockRef();
}

DDStatus QVCDDVariableClass::AddDefaultChildren() {
  DDHandle h;
  // This only checks that the handle is live and of this wrapper's kind. The standard children are
  // created by CreateObject when the object itself is made.
  return Resolve("AddDefaultChildren", handle_, ExpectedKind(), nullptr, nullptr, &h);
}

DDStatus QVCDDIFData::CreateBlob(DDHandle* blob) {
  DDStatus st = DD_OK;
  // Flag 1 makes a second call return the existing Blob child instead of DD_ERR_NAME_TAKEN,
  // provided that child is of kind Blob.
  DDHandle h = CreateChild("CreateBlob", nullptr, DDKind::Blob, "Blob", &st, 1);
  if (blob) *blob = h;
  return st;
}

QVCDDTypedefGroup QVCDDModule::GetTypedefs(DDStatus* status) const {
  DDHandle h = kDDNoHandle;
  // On failure the group wrapper is built on kDDNoHandle, so it is unbound rather than pointing at
  // the module.
  DDStatus st = Resolve("GetTypedefs", handle_, ExpectedKind(), "Typedefs", nullptr, &h);
  if (status) *status = st;
  return QVCDDTypedefGroup(st == DD_OK ? h : kDDNoHandle);
}

QVCDDVariableGroup QVCDDModule::GetVariables(DDStatus* status) const {
  DDHandle h = kDDNoHandle;
  DDStatus st = Resolve("GetVariables", handle_, ExpectedKind(), "Variables", nullptr, &h);
  if (status) *status = st;
  return QVCDDVariableGroup(st == DD_OK ? h : kDDNoHandle);
}

DDStatus QVCDDMemorySegment::AddMirrorAddress(const char* text) {
  DDHandle h;
  if (DDStatus st = Resolve("AddMirrorAddress", handle_, ExpectedKind(), nullptr, nullptr, &h))
    return st;
  // This scans indexes from 0 until a read fails, freeing each string it reads, and writes at the
  // first missing index. With entries at 0 and 1, the new address goes to 2.
  std::uint32_t next = 0;
  char* old = nullptr;
  while (ReadStringFromDDK("MirrorAddress", &old, next) == DD_OK) {
    DDAPIHeapFree(old);
    ++next;
  }
  return WriteString2DDK("MirrorAddress", text, next);
}

DDStatus QVCDDCalibrationMethod::AddCalibrationHandle(const std::uint32_t* values,
                                                      std::uint32_t count, int) {
  // A null array is accepted only with a count of 0, which creates a handle object with no Handles
  // values.
  if (!values && count) return DD_ERR_INVALID_ARGUMENT;
  DDStatus st = DD_OK;
  QVCDDObject handle(CreateChild("AddCalibrationHandle", nullptr, DDKind::CalibrationHandle,
                                 nullptr, &st, kGenerateName));
  if (st != DD_OK) return st;
  for (std::uint32_t i = 0; i < count && st == DD_OK; ++i)
    st = handle.WriteUInt32Scalar2DDK("Handles", values[i], i);
  // A failed write deletes the whole new object, so no partly filled calibration handle remains.
  if (st != DD_OK) (void)handle.Delete();
  return st;
}

}  // namespace qvddapi
