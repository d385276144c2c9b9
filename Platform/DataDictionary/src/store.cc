#include "store.h"

#include <algorithm>
#include <functional>

namespace qvdd {

using qvddapi::DD_ERR_NAME_TAKEN;
using qvddapi::DD_OK;
using qvddapi::kDDNoHandle;

namespace {

std::size_t HashKey(DDHandle parent, std::string_view name) {
  std::size_t h = std::hash<std::string_view>{}(name);
  return h ^ (static_cast<std::size_t>(parent) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::size_t Store::ChildHash::operator()(const ChildKey& k) const {
  return HashKey(k.parent, k.name);
}
std::size_t Store::ChildHash::operator()(DDHandle h) const {
  const Object& o = store->objects_[h];
  return HashKey(o.parent, o.name);
}
bool Store::ChildEq::operator()(const ChildKey& k, DDHandle h) const {
  const Object& o = store->objects_[h];
  return o.parent == k.parent && o.name == k.name;
}

Store::Store() : child_index_(16, ChildHash{this}, ChildEq{this}) {
  Object root;
  root.kind = DDKind::Root;
  root.flags = kAlive;
  objects_.push_back(std::move(root));
  Touch(0, kRowDirty);
}

DDHandle Store::FindChild(DDHandle parent, std::string_view name) const {
  auto it = child_index_.find(ChildKey{parent, name});
  return it == child_index_.end() ? kDDNoHandle : *it;
}

void Store::Touch(DDHandle h, std::uint8_t what) {
  Object& o = objects_[h];
  o.flags |= what;
  if (!(o.flags & kQueued)) {
    o.flags |= kQueued;
    dirty_.push_back(h);
  }
}

void Store::InsertChild(DDHandle parent, DDHandle child, std::uint32_t index) {
  Object& p = objects_[parent];
  Object& c = objects_[child];
  if (index >= p.children.size()) {
    // Appending keeps every sibling's order key: only the new child is written.
    c.position = p.children.empty() ? 0 : objects_[p.children.back()].position + 1;
    p.children.push_back(child);
    return;
  }
  p.children.insert(p.children.begin() + index, child);
  for (std::uint32_t i = 0; i < p.children.size(); ++i) {
    Object& s = objects_[p.children[i]];
    if (s.position != i) {
      s.position = i;
      Touch(p.children[i], kRowDirty);
    }
  }
}

void Store::RemoveChild(DDHandle parent, DDHandle child) {
  // Removing keeps the order keys of the others sorted: nothing to rewrite.
  auto& ch = objects_[parent].children;
  auto it = std::find(ch.rbegin(), ch.rend(), child);
  if (it != ch.rend()) ch.erase(std::next(it).base());
}

DDStatus Store::Create(DDHandle parent, DDKind kind, std::string_view name, DDHandle* out) {
  if (FindChild(parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  // The last handle value means "no object": the dictionary is full.
  if (NextHandle() >= kDDNoHandle) return qvddapi::DD_ERR_OUT_OF_MEMORY;
  DDHandle h = NextHandle();
  Object o;
  o.name.assign(name);
  o.parent = parent;
  o.kind = kind;
  o.flags = kAlive;
  objects_.push_back(std::move(o));
  InsertChild(parent, h, UINT32_MAX);
  child_index_.insert(h);
  Touch(h, kRowDirty);
  *out = h;
  return DD_OK;
}

DDStatus Store::Rename(DDHandle h, std::string_view name) {
  Object& o = objects_[h];
  if (o.name == name) return DD_OK;
  if (FindChild(o.parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  child_index_.erase(h);
  o.name.assign(name);
  child_index_.insert(h);
  Touch(h, kRowDirty);
  return DD_OK;
}

void Store::DeleteRecursive(DDHandle h) {
  Object& o = objects_[h];
  for (DDHandle c : o.children) DeleteRecursive(c);
  child_index_.erase(h);
  for (Prop& p : o.props) ReleaseValue(p.value);
  if (o.flags & kPersisted) deleted_.push_back(h);
  // The tombstone keeps its slot so the handle is never reused.
  o.flags = 0;
  std::string().swap(o.name);
  std::vector<DDHandle>().swap(o.children);
  std::vector<Prop>().swap(o.props);
}

void Store::Delete(DDHandle h) {
  RemoveChild(objects_[h].parent, h);
  DeleteRecursive(h);
}

bool Store::IsInSubtree(DDHandle h, DDHandle ancestor) const {
  for (DDHandle cur = h; cur != kDDNoHandle; cur = objects_[cur].parent)
    if (cur == ancestor) return true;
  return false;
}

std::uint32_t Store::IndexInParent(DDHandle h) const {
  const auto& ch = objects_[objects_[h].parent].children;
  return static_cast<std::uint32_t>(std::find(ch.begin(), ch.end(), h) - ch.begin());
}

DDStatus Store::Move(DDHandle h, DDHandle parent, std::uint32_t index) {
  Object& o = objects_[h];
  if (o.parent != parent && FindChild(parent, o.name) != kDDNoHandle)
    return qvddapi::DD_ERR_NAME_TAKEN_MOVE;
  child_index_.erase(h);
  RemoveChild(o.parent, h);
  o.parent = parent;
  InsertChild(parent, h, index);
  child_index_.insert(h);
  Touch(h, kRowDirty);
  return DD_OK;
}

DDStatus Store::Copy(DDHandle h, DDHandle parent, std::uint32_t index, DDHandle* out) {
  const std::string name = objects_[h].name;
  if (FindChild(parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  DDHandle copy;
  (void)Create(parent, objects_[h].kind, name, &copy);
  std::vector<Prop> props = objects_[h].props;
  for (Prop& p : props)
    if (IsPooled(p.value.type)) p.value.slot = PoolAdd(std::string(pool_[p.value.slot]));
  objects_[copy].props = std::move(props);
  if (!objects_[copy].props.empty()) Touch(copy, kPropsDirty);
  // Children are copied from a snapshot: the copy may land inside h itself.
  const std::vector<DDHandle> children = objects_[h].children;
  for (DDHandle c : children) {
    DDHandle ignored;
    (void)Copy(c, copy, UINT32_MAX, &ignored);
  }
  if (index < objects_[parent].children.size() - 1) (void)Move(copy, parent, index);
  *out = copy;
  return DD_OK;
}

std::uint32_t Store::Intern(std::string_view name) {
  auto it = name_ids_.find(name);
  if (it != name_ids_.end()) return it->second;
  auto id = static_cast<std::uint32_t>(names_.size());
  names_.emplace_back(name);
  name_ids_.emplace(names_.back(), id);
  return id;
}

std::uint32_t Store::LookupName(std::string_view name) const {
  auto it = name_ids_.find(name);
  return it == name_ids_.end() ? UINT32_MAX : it->second;
}

const Prop* Store::FindProp(DDHandle h, std::uint32_t name, std::uint32_t index) const {
  for (const Prop& p : objects_[h].props)
    if (p.name == name && p.index == index) return &p;
  return nullptr;
}

Prop* Store::FindPropMutable(DDHandle h, std::uint32_t name, std::uint32_t index) {
  for (Prop& p : objects_[h].props)
    if (p.name == name && p.index == index) return &p;
  return nullptr;
}

Prop& Store::Slot(DDHandle h, std::uint32_t name, std::uint32_t index) {
  Touch(h, kPropsDirty);
  if (Prop* p = FindPropMutable(h, name, index)) {
    ReleaseValue(p->value);
    return *p;
  }
  Prop p{name, index, Value()};
  auto& props = objects_[h].props;
  if (props.capacity() == props.size()) props.reserve(props.empty() ? 4 : props.size() * 2);
  props.push_back(p);
  return props.back();
}

void Store::SetScalar(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                      std::int64_t i) {
  Prop& p = Slot(h, name, index);
  p.value.type = type;
  p.value.i = i;
}

void Store::SetDouble(DDHandle h, std::uint32_t name, std::uint32_t index, double d) {
  Prop& p = Slot(h, name, index);
  p.value.type = PType::Double;
  p.value.d = d;
}

void Store::SetPooled(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                      std::string_view bytes) {
  // Allocate first so that a failed allocation leaves the old value.
  std::uint32_t slot = PoolAdd(bytes);
  Prop& p = Slot(h, name, index);
  p.value.type = type;
  p.value.slot = slot;
}

bool Store::DeleteProp(DDHandle h, std::uint32_t name) {
  auto& props = objects_[h].props;
  bool any = false;
  for (Prop& p : props)
    if (p.name == name) {
      ReleaseValue(p.value);
      any = true;
    }
  if (!any) return false;
  std::erase_if(props, [name](const Prop& p) { return p.name == name; });
  Touch(h, kPropsDirty);
  return true;
}

void Store::ReleaseValue(Value& v) {
  if (IsPooled(v.type)) {
    std::string().swap(pool_[v.slot]);
    pool_free_.push_back(v.slot);
  }
  v.type = PType::None;
}

std::uint32_t Store::PoolAdd(std::string_view bytes) {
  if (!pool_free_.empty()) {
    std::uint32_t slot = pool_free_.back();
    pool_[slot].assign(bytes);
    pool_free_.pop_back();
    return slot;
  }
  pool_.emplace_back(bytes);
  return static_cast<std::uint32_t>(pool_.size() - 1);
}

void Store::MarkSaved() {
  for (DDHandle h : dirty_) {
    Object& o = objects_[h];
    o.flags &= static_cast<std::uint8_t>(~(kRowDirty | kPropsDirty | kQueued));
    if (o.flags & kAlive) o.flags |= kPersisted;
  }
  dirty_.clear();
  deleted_.clear();
}

bool Store::LoadObject(DDHandle h, DDHandle parent, DDKind kind, std::string_view name,
                       std::uint32_t position) {
  if (h == 0) {
    objects_[0].flags = kAlive | kPersisted;
    objects_[0].kind = DDKind::Root;
    return true;
  }
  if (h >= objects_.size() || (objects_[h].flags & kAlive) || !Alive(parent)) return false;
  if (FindChild(parent, name) != kDDNoHandle) return false;
  Object& o = objects_[h];
  o.name.assign(name);
  o.parent = parent;
  o.kind = kind;
  o.position = position;
  o.flags = kAlive | kPersisted;
  objects_[parent].children.push_back(h);
  child_index_.insert(h);
  return true;
}

void Store::ReserveHandles(DDHandle next) {
  if (next > objects_.size()) objects_.resize(next);
  child_index_.reserve(next);
  // The fresh root of an empty store was queued; a loaded root is saved.
  for (DDHandle h : dirty_) objects_[h].flags &= static_cast<std::uint8_t>(~(kQueued | kRowDirty));
  dirty_.clear();
}

void Store::LoadProp(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                     std::int64_t i, double d, std::string_view bytes) {
  Prop p{name, index, Value()};
  p.value.type = type;
  if (IsPooled(type))
    p.value.slot = PoolAdd(bytes);
  else if (type == PType::Double)
    p.value.d = d;
  else
    p.value.i = i;
  objects_[h].props.push_back(p);
}

void Store::MarkAllPersisted() {
  MarkSaved();
  for (Object& o : objects_)
    if (o.flags & kAlive) o.flags |= kPersisted;
}

}  // namespace qvdd
