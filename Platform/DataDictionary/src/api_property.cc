// QVCDDObject property calls and the property helpers of the typed wrappers.
#include <algorithm>
#include <cstring>
#include <string>

#include "api_internal.h"
#include "qvddapi/ddcharlist.h"
#include "qvddapi/ddobject.h"

namespace qvddapi {

using qvdd::Current;
using qvdd::PType;
using qvdd::Resolve;

namespace {

// Resolves the object of a property call and checks the property name,
// which goes to *name with its length.
DDStatus Prepare(const char* op, DDHandle handle, DDKind kind, const char* member, const char* prop,
                 DDHandle* h, std::string_view* name) {
  // Resolve checks the handle against the expected kind and the member; any non-zero status ends
  // the call before the property name is looked at, so a bad handle is reported ahead of a bad
  // name.
  if (DDStatus st = Resolve(op, handle, kind, member, nullptr, h)) return st;
  // A null or empty property name is rejected before *name is set.
  if (!prop || !*prop) return DD_ERR_INVALID_ARGUMENT;
  *name = prop;
  // A name exactly kDDMaxNameLength long is still accepted; only longer ones fail.
  return name->size() > kDDMaxNameLength ? DD_ERR_NAME_TOO_LONG : DD_OK;
}

// Every write takes this path: Prepare, then the name id from Intern, then the caller's setter.
// Any std::bad_alloc thrown there comes back as DD_ERR_OUT_OF_MEMORY instead of leaving the API.
// The id is asked for only after Prepare succeeded.
template <typename F>
DDStatus Write(const char* op, DDHandle handle, DDKind kind, const char* member, const char* prop,
               F&& set) {
  DDHandle h;
  std::string_view name;
  if (DDStatus st = Prepare(op, handle, kind, member, prop, &h, &name)) return st;
  try {
    qvdd::Store& s = Current().store;
    set(s, h, s.Intern(name));
    return DD_OK;
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}

DDStatus WriteScalar(const char* op, DDHandle handle, DDKind kind, const char* member,
                     const char* prop, PType type, std::int64_t v, std::uint32_t index) {
  // The lambda captures by reference, which holds because Write calls it before returning. The
  // value arrives widened to std::int64_t and is kept with its PType, so the readers can narrow it
  // back.
  return Write(op, handle, kind, member, prop, [&](qvdd::Store& s, DDHandle h, std::uint32_t id) {
    s.SetScalar(h, id, index, type, v);
  });
}

DDStatus WritePooled(const char* op, DDHandle handle, DDKind kind, const char* member,
                     const char* prop, PType type, std::string_view bytes, std::uint32_t index) {
  // `bytes` is only a view. For callers that pass EncodeList or EncodeArray results, the temporary
  // string lives to the end of the caller's full expression, which covers this call.
  return Write(op, handle, kind, member, prop, [&](qvdd::Store& s, DDHandle h, std::uint32_t id) {
    s.SetPooled(h, id, index, type, bytes);
  });
}

// Finds a value of the given type; DD_ERR_NOT_FOUND or DD_ERR_TYPE_MISMATCH.
DDStatus Find(const char* op, DDHandle handle, DDKind kind, const char* member, const char* prop,
              std::uint32_t index, PType type, const qvdd::Prop** out) {
  DDHandle h;
  std::string_view name;
  if (DDStatus st = Prepare(op, handle, kind, member, prop, &h, &name)) return st;
  const qvdd::Store& s = Current().store;
  // LookupName gives UINT32_MAX for a name never stored, so a read of an unknown name ends as
  // DD_ERR_NOT_FOUND without adding the name.
  std::uint32_t id = s.LookupName(name);
  const qvdd::Prop* p = id == UINT32_MAX ? nullptr : s.FindProp(h, id, index);
  if (!p) return DD_ERR_NOT_FOUND;
  // Types must match exactly: a value written as Int32 and read as UInt32 gives
  // DD_ERR_TYPE_MISMATCH, not a conversion.
  if (p->type != type) return DD_ERR_TYPE_MISMATCH;
  *out = p;
  return DD_OK;
}

// Each text is followed by a NUL. For example, "a","bc" encodes to "a\0bc\0" (5 bytes), a null
// list to an empty string, and an empty text to a lone NUL.
std::string EncodeList(const QVCListOfCharBuffers* list) {
  std::string out;
  for (const QVCListOfCharBuffers* n = list; n; n = n->GetNext()) {
    out += n->GetText();
    out += '\0';
  }
  return out;
}

// The layout is rows, then cols as raw 4-byte host-order integers, then rows*cols doubles. For
// example, 2 rows by 3 cols give 8 + 48 = 56 bytes.
std::string EncodeArray(const double* values, std::uint32_t rows, std::uint32_t cols) {
  std::string out(8 + std::size_t(rows) * cols * sizeof(double), '\0');
  std::memcpy(out.data(), &rows, 4);
  std::memcpy(out.data() + 4, &cols, 4);
  // The copy is skipped for an empty array, so a null `values` is fine when rows or cols is zero.
  if (rows && cols) std::memcpy(out.data() + 8, values, std::size_t(rows) * cols * sizeof(double));
  return out;
}

}  // namespace

// ExpectedKind() runs on the calling object, so each wrapper class checks handle_ against its own
// kind.
#define QVDD_KIND ExpectedKind()

DDStatus QVCDDObject::WriteString2DDK(const char* name, const char* value, std::uint32_t index) {
  // A null value is stored as empty text, so a later read returns "" instead of failing.
  if (!value) value = "";
  return WritePooled("WriteString2DDK", handle_, QVDD_KIND, nullptr, name, PType::Text, value,
                     index);
}
DDStatus QVCDDObject::WriteInt8Scalar2DDK(const char* name, std::int8_t v, std::uint32_t index) {
  return WriteScalar("WriteInt8Scalar2DDK", handle_, QVDD_KIND, nullptr, name, PType::Int8, v,
                     index);
}
DDStatus QVCDDObject::WriteInt32Scalar2DDK(const char* name, std::int32_t v, std::uint32_t index) {
  return WriteScalar("WriteInt32Scalar2DDK", handle_, QVDD_KIND, nullptr, name, PType::Int32, v,
                     index);
}
DDStatus QVCDDObject::WriteUInt32Scalar2DDK(const char* name, std::uint32_t v,
                                            std::uint32_t index) {
  return WriteScalar("WriteUInt32Scalar2DDK", handle_, QVDD_KIND, nullptr, name, PType::UInt32, v,
                     index);
}
// Doubles go through SetDouble, because WriteScalar's std::int64_t parameter would truncate them.
DDStatus QVCDDObject::WriteDoubleScalar2DDK(const char* name, double v, std::uint32_t index) {
  return Write("WriteDoubleScalar2DDK", handle_, QVDD_KIND, nullptr, name,
               [&](qvdd::Store& s, DDHandle h, std::uint32_t id) { s.SetDouble(h, id, index, v); });
}
// Unlike SetRef, this writes any handle value without checking that the target is alive.
DDStatus QVCDDObject::WriteDDHandle2DDK(const char* name, DDHandle v, std::uint32_t index) {
  return WriteScalar("WriteDDHandle2DDK", handle_, QVDD_KIND, nullptr, name, PType::Handle, v,
                     index);
}
DDStatus QVCDDObject::WriteUInt8Vector2DDK(const char* name, const std::uint8_t* bytes,
                                           std::uint32_t count, std::uint32_t index) {
  // A null pointer is only allowed with count 0, and that stores an empty byte value.
  if (!bytes && count) return DD_ERR_INVALID_ARGUMENT;
  std::string_view data(reinterpret_cast<const char*>(bytes), bytes ? count : 0);
  return WritePooled("WriteUInt8Vector2DDK", handle_, QVDD_KIND, nullptr, name, PType::Bytes, data,
                     index);
}
DDStatus QVCDDObject::WriteStringList2DDK(const char* name, const QVCListOfCharBuffers* list,
                                          std::uint32_t index) {
  return WritePooled("WriteStringList2DDK", handle_, QVDD_KIND, nullptr, name, PType::TextList,
                     EncodeList(list), index);
}
DDStatus QVCDDObject::WriteDoubleArray2DDK(const char* name, const double* values,
                                           std::uint32_t rows, std::uint32_t cols,
                                           std::uint32_t index) {
  if (!values && rows && cols) return DD_ERR_INVALID_ARGUMENT;
  // This keeps rows*cols*8 at most 0x7FFFFFFF. For example, with rows 2 the limit is cols ≤
  // 134217727. Rows 0 skips the test, which also avoids dividing by zero.
  if (rows && cols > (0x7FFFFFFFu / sizeof(double)) / rows) return DD_ERR_INVALID_ARGUMENT;
  return WritePooled("WriteDoubleArray2DDK", handle_, QVDD_KIND, nullptr, name, PType::DoubleArray,
                     EncodeArray(values, rows, cols), index);
}

DDStatus QVCDDObject::ReadInt8ScalarFromDDK(const char* name, std::int8_t* value,
                                            std::uint32_t index) const {
  const qvdd::Prop* p;
  // The scalar readers leave *value untouched on any error; the pooled readers below set their
  // outputs to null first.
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  if (DDStatus st =
          Find("ReadInt8ScalarFromDDK", handle_, QVDD_KIND, nullptr, name, index, PType::Int8, &p))
    return st;
  *value = static_cast<std::int8_t>(p->value.i);
  return DD_OK;
}
DDStatus QVCDDObject::ReadInt32ScalarFromDDK(const char* name, std::int32_t* value,
                                             std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  if (DDStatus st = Find("ReadInt32ScalarFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::Int32, &p))
    return st;
  *value = static_cast<std::int32_t>(p->value.i);
  return DD_OK;
}
DDStatus QVCDDObject::ReadUInt32ScalarFromDDK(const char* name, std::uint32_t* value,
                                              std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  if (DDStatus st = Find("ReadUInt32ScalarFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::UInt32, &p))
    return st;
  *value = static_cast<std::uint32_t>(p->value.i);
  return DD_OK;
}
DDStatus QVCDDObject::ReadDoubleScalarFromDDK(const char* name, double* value,
                                              std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  if (DDStatus st = Find("ReadDoubleScalarFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::Double, &p))
    return st;
  *value = p->value.d;
  return DD_OK;
}
DDStatus QVCDDObject::ReadDDHandleFromDDK(const char* name, DDHandle* value,
                                          std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  if (DDStatus st =
          Find("ReadDDHandleFromDDK", handle_, QVDD_KIND, nullptr, name, index, PType::Handle, &p))
    return st;
  *value = static_cast<DDHandle>(p->value.i);
  return DD_OK;
}
DDStatus QVCDDObject::ReadStringFromDDK(const char* name, char** value, std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  *value = nullptr;
  if (DDStatus st =
          Find("ReadStringFromDDK", handle_, QVDD_KIND, nullptr, name, index, PType::Text, &p))
    return st;
  *value = qvdd::HeapCopy(Current().store.Pooled(p->value.slot));
  // HeapCopy returning null is taken as an allocation failure; on success the caller owns the
  // copy.
  return *value ? DD_OK : DD_ERR_OUT_OF_MEMORY;
}
DDStatus QVCDDObject::ReadUInt8VectorFromDDK(const char* name, std::uint8_t** bytes,
                                             std::uint32_t* count, std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!bytes || !count) return DD_ERR_INVALID_ARGUMENT;
  *bytes = nullptr;
  *count = 0;
  if (DDStatus st = Find("ReadUInt8VectorFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::Bytes, &p))
    return st;
  const std::string_view data = Current().store.Pooled(p->value.slot);
  // An empty byte value succeeds with *bytes null and *count 0, unlike a missing one, which gives
  // DD_ERR_NOT_FOUND.
  if (data.empty()) return DD_OK;
  *bytes = static_cast<std::uint8_t*>(DDAPIHeapCalloc(data.size(), 1));
  if (!*bytes) return DD_ERR_OUT_OF_MEMORY;
  std::memcpy(*bytes, data.data(), data.size());
  *count = static_cast<std::uint32_t>(data.size());
  return DD_OK;
}
DDStatus QVCDDObject::ReadStringListFromDDK(const char* name, QVCListOfCharBuffers** list,
                                            std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!list) return DD_ERR_INVALID_ARGUMENT;
  *list = nullptr;
  if (DDStatus st = Find("ReadStringListFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::TextList, &p))
    return st;
  const std::string_view data = Current().store.Pooled(p->value.slot);
  try {
    // This splits the data at NULs, the reverse of EncodeList. For example, "a\0bc\0": pos 0 finds
    // end 1 ("a"), pos 2 finds end 4 ("bc"), and pos 5 ends the loop. If no NUL is found, the text
    // runs to the end of the data.
    for (std::size_t pos = 0; pos < data.size();) {
      std::size_t end = data.find('\0', pos);
      if (end == std::string_view::npos) end = data.size();
      const std::string text(data.substr(pos, end - pos));
      // The first text makes the list head and later ones go to its tail. AddToTail returning
      // false is turned into std::bad_alloc so the partial list is deleted below.
      if (!*list)
        *list = new QVCListOfCharBuffers(text.c_str());
      else if (!(*list)->AddToTail(text.c_str()))
        throw std::bad_alloc();
      pos = end + 1;
    }
  } catch (const std::bad_alloc&) {
    // *list is reset to null, so the caller never gets a list that was partly built.
    delete *list;
    *list = nullptr;
    return DD_ERR_OUT_OF_MEMORY;
  }
  return DD_OK;
}
DDStatus QVCDDObject::ReadDoubleArrayFromDDK(const char* name, double** values, std::uint32_t* rows,
                                             std::uint32_t* cols, std::uint32_t index) const {
  const qvdd::Prop* p;
  if (!values || !rows || !cols) return DD_ERR_INVALID_ARGUMENT;
  *values = nullptr;
  *rows = *cols = 0;
  if (DDStatus st = Find("ReadDoubleArrayFromDDK", handle_, QVDD_KIND, nullptr, name, index,
                         PType::DoubleArray, &p))
    return st;
  const std::string_view data = Current().store.Pooled(p->value.slot);
  std::uint32_t r, c;
  // memcpy reads the header without any alignment requirement on the pooled bytes.
  std::memcpy(&r, data.data(), 4);
  std::memcpy(&c, data.data() + 4, 4);
  std::size_t n = std::size_t(r) * c;
  // An array with zero elements, such as 0 by 3, succeeds with *values null, yet rows and cols are
  // still reported (0 and 3).
  if (n) {
    *values = static_cast<double*>(DDAPIHeapCalloc(n, sizeof(double)));
    if (!*values) return DD_ERR_OUT_OF_MEMORY;
    std::memcpy(*values, data.data() + 8, n * sizeof(double));
  }
  *rows = r;
  *cols = c;
  return DD_OK;
}

DDStatus QVCDDObject::DeleteProperty(const char* name) {
  // Unlike the Removed wrapper of the variable calls, a missing property is reported here as
  // DD_ERR_NOT_FOUND.
  return Unset("DeleteProperty", nullptr, name);
}

// Names come in the order of their first property, and a name held at several indexes appears
// once. The check against `seen` is linear, so the cost grows with the square of the property
// count.
DDStatus QVCDDObject::GetListOfPropertyNames(QVCListOfCharBuffers** names) const {
  if (!names) return DD_ERR_INVALID_ARGUMENT;
  *names = nullptr;
  DDHandle h;
  if (DDStatus st = Resolve("GetListOfPropertyNames", handle_, QVDD_KIND, nullptr, nullptr, &h))
    return st;
  const qvdd::Store& s = Current().store;
  try {
    std::vector<std::uint32_t> seen;
    for (const qvdd::Prop& p : s.Get(h).props) {
      if (std::find(seen.begin(), seen.end(), p.name) != seen.end()) continue;
      seen.push_back(p.name);
      const char* text = s.NameOf(p.name).c_str();
      if (!*names)
        *names = new QVCListOfCharBuffers(text);
      else if (!(*names)->AddToTail(text))
        throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    delete *names;
    *names = nullptr;
    return DD_ERR_OUT_OF_MEMORY;
  }
  return DD_OK;
}

// --- Helpers of the typed wrappers ---

DDStatus QVCDDObject::SetText(const char* op, const char* member, const char* prop, const char* v) {
  // The typed helpers always use index 0 and pass their member on to Resolve, unlike the public
  // calls, which pass nullptr.
  return WritePooled(op, handle_, QVDD_KIND, member, prop, PType::Text, v ? v : "", 0);
}
DDStatus QVCDDObject::SetI8(const char* op, const char* member, const char* prop, std::int8_t v) {
  return WriteScalar(op, handle_, QVDD_KIND, member, prop, PType::Int8, v, 0);
}
DDStatus QVCDDObject::SetI32(const char* op, const char* member, const char* prop, std::int32_t v) {
  return WriteScalar(op, handle_, QVDD_KIND, member, prop, PType::Int32, v, 0);
}
DDStatus QVCDDObject::SetU32(const char* op, const char* member, const char* prop,
                             std::uint32_t v) {
  return WriteScalar(op, handle_, QVDD_KIND, member, prop, PType::UInt32, v, 0);
}
DDStatus QVCDDObject::SetF64(const char* op, const char* member, const char* prop, double v) {
  return Write(op, handle_, QVDD_KIND, member, prop,
               [&](qvdd::Store& s, DDHandle h, std::uint32_t id) { s.SetDouble(h, id, 0, v); });
}
// A reference must name a live object: a deleted or never made target would
// leave the property pointing at nothing.
DDStatus QVCDDObject::SetRef(const char* op, const char* member, const char* prop, DDHandle v) {
  DDHandle h;
  std::string_view name;
  if (DDStatus st = Prepare(op, handle_, QVDD_KIND, member, prop, &h, &name)) return st;
  qvdd::Store& s = Current().store;
  // The target's liveness is checked before the name is interned, so a rejected reference stores
  // nothing.
  if (!s.Alive(v)) return DD_ERR_NO_TARGET;
  try {
    s.SetScalar(h, s.Intern(name), 0, PType::Handle, v);
    return DD_OK;
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}
DDStatus QVCDDObject::SetList(const char* op, const char* member, const char* prop,
                              const QVCListOfCharBuffers* list) {
  return WritePooled(op, handle_, QVDD_KIND, member, prop, PType::TextList, EncodeList(list), 0);
}
DDStatus QVCDDObject::SetArray(const char* op, const char* member, const char* prop,
                               const double* values, std::uint32_t rows, std::uint32_t cols) {
  if (!values && rows && cols) return DD_ERR_INVALID_ARGUMENT;
  if (rows && cols > (0x7FFFFFFFu / sizeof(double)) / rows) return DD_ERR_INVALID_ARGUMENT;
  return WritePooled(op, handle_, QVDD_KIND, member, prop, PType::DoubleArray,
                     EncodeArray(values, rows, cols), 0);
}
// The dimensions become a 1×count double array named "ArrayWidth". For example, dims {4, 8} store
// {4.0, 8.0} with rows 1 and cols 2, which is 24 bytes. Only 1 to 3 dimensions are accepted.
DDStatus QVCDDObject::SetArrayWidth(const char* op, const std::uint32_t* dims,
                                    std::uint32_t count) {
  constexpr std::uint32_t kMaxDimensions = 3;
  if (!dims || count < 1 || count > kMaxDimensions) return DD_ERR_INVALID_ARGUMENT;
  // A zero-filled fixed buffer of the largest size avoids a heap allocation; only the first
  // `count` entries are stored.
  double values[kMaxDimensions] = {};
  for (std::uint32_t i = 0; i < count; ++i) values[i] = dims[i];
  return SetArray(op, nullptr, "ArrayWidth", values, 1, count);
}
DDStatus QVCDDObject::GetText(const char* op, const char* member, const char* prop,
                              char** value) const {
  const qvdd::Prop* p;
  if (!value) return DD_ERR_INVALID_ARGUMENT;
  *value = nullptr;
  if (DDStatus st = Find(op, handle_, QVDD_KIND, member, prop, 0, PType::Text, &p)) return st;
  *value = qvdd::HeapCopy(Current().store.Pooled(p->value.slot));
  return *value ? DD_OK : DD_ERR_OUT_OF_MEMORY;
}
DDStatus QVCDDObject::Unset(const char* op, const char* member, const char* prop) {
  DDHandle h;
  std::string_view name;
  if (DDStatus st = Prepare(op, handle_, QVDD_KIND, member, prop, &h, &name)) return st;
  qvdd::Store& s = Current().store;
  // LookupName is used instead of Intern, so unsetting an unknown name adds nothing and reports
  // DD_ERR_NOT_FOUND, as does DeleteProp returning false.
  std::uint32_t id = s.LookupName(name);
  return id != UINT32_MAX && s.DeleteProp(h, id) ? DD_OK : DD_ERR_NOT_FOUND;
}

}  // namespace qvddapi
