// QVCDDObject: binding, navigation, editing and the creation helpers of the
// typed wrappers.
#include <cstdlib>
#include <string>

#include "api_internal.h"
#include "qvddapi/ddobject.h"

namespace qvdd {

using namespace qvddapi;

namespace {

// A row of kStandardChildren: when an object of kind parent is created, a child called name of
// kind kind is created below it.
struct StandardChild {
  DDKind parent;
  const char* name;
  DDKind kind;
};

// Children made together with their parent, in this order.
constexpr StandardChild kStandardChildren[] = {
    {DDKind::Application, "ApplicationInfo", DDKind::Info},
    {DDKind::Application, "BlockGroupRefs", DDKind::Container},
    {DDKind::Build, "Symbols", DDKind::SymbolGroup},
    {DDKind::Build, "TargetInfo", DDKind::Info},
    {DDKind::Build, "TargetBaseTypes", DDKind::BaseTypes},
    {DDKind::Subsystem, "SubsystemInfo", DDKind::Info},
    {DDKind::Subsystem, "Scalings", DDKind::ScalingGroup},
    {DDKind::Subsystem, "ModelView", DDKind::BlockGroup},
    {DDKind::Subsystem, "VariableClasses", DDKind::VariableClassGroup},
    {DDKind::Subsystem, "RTOS", DDKind::RTOS},
    {DDKind::Subsystem, "BaseTypes", DDKind::BaseTypes},
    {DDKind::RTOS, "Rasters", DDKind::Container},
    {DDKind::Module, "ModuleInfo", DDKind::Info},
    {DDKind::Module, "Typedefs", DDKind::TypedefGroup},
    {DDKind::Module, "Variables", DDKind::VariableGroup},
};

// Prefix of the generated names of unnamed objects.
const char* GeneratedPrefix(DDKind kind) {
  // CreateObject appends "_" and the store's next handle number, so an unnamed calibration handle
  // becomes CalibrationHandle_<n>.
  switch (kind) {
    case DDKind::FileInfo:
      return "ImportedFile";
    case DDKind::IFData:
      return "IF_DATA";
    case DDKind::Annotation:
      return "Annotation";
    case DDKind::CalibrationHandle:
      return "CalibrationHandle";
    default:
      return "Object";
  }
}

// Creates `name` below `parent`, where the caller found it free, and the
// standard children of its kind (distinct names in an object just made).
DDStatus CreateWithChildren(Store& s, DDHandle parent, DDKind kind, std::string_view name,
                            DDHandle* out) {
  // The recursion applies the table to each child as well. A new Subsystem gets its six listed
  // children, and its RTOS child then gets Rasters.
  DDStatus st = s.CreateFree(parent, kind, name, out);
  if (st != DD_OK) return st;
  for (const StandardChild& c : kStandardChildren) {
    if (c.parent != kind) continue;
    DDHandle child;
    st = CreateWithChildren(s, *out, c.kind, c.name, &child);
    if (st != DD_OK) {
      // If a child cannot be made, the object just created is deleted again, so a failure adds
      // nothing under parent.
      s.Delete(*out);
      return st;
    }
  }
  return DD_OK;
}

}  // namespace

DDStatus Resolve(const char* op, DDHandle h, DDKind expected, const char* member,
                 const char* new_name, DDHandle* out) {
  // The fault hook runs before any check, so an injected fault takes priority over an invalid
  // handle. It also receives the new name for the operations that pass one.
  if (DDStatus f = FaultCheck(op, h, new_name)) return f;
  const Store& s = Current().store;
  if (!s.Alive(h)) return DD_ERR_INVALID_HANDLE;
  // DDKind::Count works as a wildcard, which lets wrappers without a fixed kind, and
  // CreateAndBind, accept any object.
  if (expected != DDKind::Count && s.Get(h).kind != expected) return DD_ERR_WRONG_KIND;
  // The member is looked up by name among h's direct children. If it is absent, the result is
  // DD_ERR_NO_CONTAINER rather than an invalid-handle error.
  if (member) {
    h = s.FindChild(h, member);
    if (h == kDDNoHandle) return DD_ERR_NO_CONTAINER;
  }
  *out = h;
  return DD_OK;
}

DDStatus CheckName(const char* name) {
  if (!name || !*name) return DD_ERR_INVALID_ARGUMENT;
  // The limit applies to strlen, which counts bytes, not characters of a multibyte name.
  if (std::strlen(name) > kDDMaxNameLength) return DD_ERR_NAME_TOO_LONG;
  return DD_OK;
}

char* HeapCopy(std::string_view text) {
  // The block is zero-filled, which supplies the terminator. An empty view still yields a one-byte
  // "" that the caller frees.
  auto* p = static_cast<char*>(DDAPIHeapCalloc(text.size() + 1, 1));
  if (p && !text.empty()) std::memcpy(p, text.data(), text.size());
  return p;
}

DDStatus CreateObject(DDHandle parent, DDKind kind, const char* name, int flag, DDHandle* out) {
  Store& s = Current().store;
  std::string generated;
  // A name is generated only for a null name combined with kDDGenerateName. Any other null or
  // empty name fails CheckName.
  if (!name && flag == kDDGenerateName) {
    generated = std::string(GeneratedPrefix(kind)) + "_" + std::to_string(s.NextHandle());
    name = generated.c_str();
  } else if (DDStatus st = CheckName(name)) {
    return st;
  }
  DDHandle existing = s.FindChild(parent, name);
  if (existing != kDDNoHandle) {
    // With flag 1, an existing child of the same kind is returned as a success. A child of a
    // different kind, or any other flag, gives DD_ERR_NAME_TAKEN.
    if (flag != 1 || s.Get(existing).kind != kind) return DD_ERR_NAME_TAKEN;
    *out = existing;
    return DD_OK;
  }
  try {
    return CreateWithChildren(s, parent, kind, name, out);
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}

}  // namespace qvdd

namespace qvddapi {

using qvdd::Current;
using qvdd::Resolve;

DDStatus QVCDDObject::ConnectToDDObject(DDHandle handle) {
  DDHandle h;
  DDStatus st = Resolve("ConnectToDDObject", handle, ExpectedKind(), nullptr, nullptr, &h);
  // The wrapper is bound only on success; a failed connect leaves it unbound rather than on its
  // old object.
  handle_ = st == DD_OK ? handle : kDDNoHandle;
  return st;
}

bool QVCDDObject::IsValid() const {
  // Unlike Resolve, this never consults the fault hook, so injected faults cannot change it.
  const qvdd::Store& s = Current().store;
  if (!s.Alive(handle_)) return false;
  return ExpectedKind() == DDKind::Count || s.Get(handle_).kind == ExpectedKind();
}

DDKind QVCDDObject::GetKind() const {
  const qvdd::Store& s = Current().store;
  // DDKind::Count stands for "no live object" here.
  return s.Alive(handle_) ? s.Get(handle_).kind : DDKind::Count;
}

std::uint32_t QVCDDObject::GetNumOfChildren() const {
  DDHandle h;
  // A failure returns 0, the same value as an object with no children.
  if (Resolve("GetNumOfChildren", handle_, ExpectedKind(), nullptr, nullptr, &h)) return 0;
  return Current().store.ChildCount(h);
}

QVCDDObject QVCDDObject::GetChildbyIdx(std::uint32_t index) const {
  DDHandle h;
  if (Resolve("GetChildbyIdx", handle_, ExpectedKind(), nullptr, nullptr, &h)) return QVCDDObject();
  const auto& ch = Current().store.Children(h);
  return index < ch.size() ? QVCDDObject(ch[index]) : QVCDDObject();
}

QVCDDObject QVCDDObject::GetFirstChild() const {
  DDHandle h;
  if (Resolve("GetFirstChild", handle_, ExpectedKind(), nullptr, nullptr, &h)) return QVCDDObject();
  const auto& ch = Current().store.Children(h);
  return ch.empty() ? QVCDDObject() : QVCDDObject(ch[0]);
}

QVCDDObject QVCDDObject::GetChildByPath(const char* path, int literal) const {
  DDHandle h;
  if (!path || !*path) return QVCDDObject();
  if (Resolve("GetChildByPath", handle_, ExpectedKind(), nullptr, nullptr, &h))
    return QVCDDObject();
  const qvdd::Store& s = Current().store;
  std::string_view rest(path);
  while (h != kDDNoHandle) {
    // Unless literal is nonzero, the path is split at each '/'. With literal set, the whole string
    // is a single child name.
    std::size_t slash = literal ? std::string_view::npos : rest.find('/');
    // For "a/b" this finds a and then b below it. A missing part sets h to kDDNoHandle, which ends
    // the loop with an unbound wrapper.
    h = s.FindChild(h, rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return QVCDDObject(h);
}

QVCDDObject QVCDDObject::GetParent() const {
  DDHandle h;
  if (Resolve("GetParent", handle_, ExpectedKind(), nullptr, nullptr, &h)) return QVCDDObject();
  return QVCDDObject(Current().store.Get(h).parent);
}

DDStatus QVCDDObject::GetName(char** name) const {
  if (!name) return DD_ERR_INVALID_ARGUMENT;
  *name = nullptr;
  DDHandle h;
  if (DDStatus st = Resolve("GetName", handle_, ExpectedKind(), nullptr, nullptr, &h)) return st;
  *name = qvdd::HeapCopy(Current().store.Get(h).name);
  return *name ? DD_OK : DD_ERR_OUT_OF_MEMORY;
}

DDStatus QVCDDObject::Rename(const char* new_name, int) {
  DDHandle h;
  if (DDStatus st = Resolve("Rename", handle_, ExpectedKind(), nullptr, new_name, &h)) return st;
  if (DDStatus st = qvdd::CheckName(new_name)) return st;
  if (h == kDDRootHandle) return DD_ERR_ROOT;
  try {
    DDStatus st = Current().store.Rename(h, new_name);
    // A name collision gets the rename-specific code, so callers can tell it apart from a
    // collision during creation.
    return st == DD_ERR_NAME_TAKEN ? DDStatus(DD_ERR_NAME_TAKEN_RENAME) : st;
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}

DDStatus QVCDDObject::Delete() {
  DDHandle h;
  if (DDStatus st = Resolve("Delete", handle_, ExpectedKind(), nullptr, nullptr, &h)) return st;
  // The root cannot be deleted.
  if (h == kDDRootHandle) return DD_ERR_ROOT;
  Current().store.Delete(h);
  return DD_OK;
}

namespace {

// Checks a move or copy of h below `parent`.
DDStatus CheckTarget(DDHandle h, DDHandle parent) {
  const qvdd::Store& s = Current().store;
  // The root cannot be moved or copied.
  if (h == kDDRootHandle) return DD_ERR_ROOT;
  if (!s.Alive(parent)) return DD_ERR_INVALID_HANDLE;
  // Placing h below an object that IsInSubtree(parent, h) reports would put h under itself.
  if (s.IsInSubtree(parent, h)) return DD_ERR_CYCLE;
  return DD_OK;
}

std::uint32_t ToIndex(std::int32_t index) {
  // Every negative index becomes UINT32_MAX, the position that Store::Move and Store::Copy receive
  // for it.
  return index < 0 ? UINT32_MAX : static_cast<std::uint32_t>(index);
}

}  // namespace

DDStatus QVCDDObject::MoveToParent(DDHandle parent, std::int32_t index) {
  DDHandle h;
  if (DDStatus st = Resolve("MoveToParent", handle_, ExpectedKind(), nullptr, nullptr, &h))
    return st;
  if (DDStatus st = CheckTarget(h, parent)) return st;
  try {
    return Current().store.Move(h, parent, ToIndex(index));
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}

DDStatus QVCDDObject::CopyToParent(DDHandle parent, std::int32_t index, DDHandle* copy) {
  DDHandle h;
  if (DDStatus st = Resolve("CopyToParent", handle_, ExpectedKind(), nullptr, nullptr, &h))
    return st;
  if (DDStatus st = CheckTarget(h, parent)) return st;
  DDHandle out = kDDNoHandle;
  try {
    DDStatus st = Current().store.Copy(h, parent, ToIndex(index), &out);
    // *copy is written whatever the status, and it stays kDDNoHandle unless the store set it.
    if (copy) *copy = out;
    return st;
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
}

DDStatus QVCDDObject::SetChildIdx(std::uint32_t index) {
  DDHandle h;
  if (DDStatus st = Resolve("SetChildIdx", handle_, ExpectedKind(), nullptr, nullptr, &h))
    return st;
  if (h == kDDRootHandle) return DD_ERR_ROOT;
  qvdd::Store& s = Current().store;
  // The new index must lie inside the current sibling list; a parent with 3 children accepts 0 to
  // 2.
  if (index >= s.ChildCount(s.Get(h).parent)) return DD_ERR_INVALID_ARGUMENT;
  // Keeping the current position returns at once, without a move.
  if (s.IndexInParent(h) == index) return DD_OK;
  return s.Move(h, s.Get(h).parent, index);
}

// --- Helpers of the typed wrappers ---

DDHandle QVCDDObject::CreateChild(const char* op, const char* member, DDKind kind, const char* name,
                                  DDStatus* status, int flag) const {
  DDStatus local;
  DDStatus& st = status ? *status : local;
  DDHandle parent, out = kDDNoHandle;
  // If member is given, the child is created below that standard child of this object, such as
  // Typedefs, rather than below the object itself.
  st = Resolve(op, handle_, ExpectedKind(), member, name, &parent);
  if (st == DD_OK) st = qvdd::CreateObject(parent, kind, name, flag, &out);
  return st == DD_OK ? out : kDDNoHandle;
}

DDStatus QVCDDObject::CreateAndBind(const char* op, DDKind kind, const char* name, DDHandle parent,
                                    int flag) {
  // The wrapper is unbound first, so any failure leaves it unbound rather than on its previous
  // object.
  handle_ = kDDNoHandle;
  DDHandle p, out;
  // The parent may be of any kind; only its liveness and the fault hook are checked.
  if (DDStatus st = Resolve(op, parent, DDKind::Count, nullptr, name, &p)) return st;
  if (DDStatus st = qvdd::CreateObject(p, kind, name, flag, &out)) return st;
  handle_ = out;
  return DD_OK;
}

DDHandle QVCDDObject::Member(const char* op, const char* member) const {
  DDHandle h;
  // This returns the named standard child, or kDDNoHandle when the lookup fails for any reason.
  return Resolve(op, handle_, ExpectedKind(), member, nullptr, &h) == DD_OK ? h : kDDNoHandle;
}

}  // namespace qvddapi
