#include "store.h"

#include <algorithm>
#include <functional>
#include <new>

namespace qvdd {

using qvddapi::DD_ERR_NAME_TAKEN;
using qvddapi::DD_OK;
using qvddapi::kDDNoHandle;
using qvddapi::kDDRootHandle;

std::uint32_t Store::HashChild(DDHandle parent, std::string_view name) {
  std::uint64_t h = std::hash<std::string_view>{}(name);
  h ^= (static_cast<std::uint64_t>(parent) + 1) * 0x9E3779B97F4A7C15ull;
  // Final mix: the slot index takes the low bits, which must depend on all.
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

void Store::IndexGrow(std::size_t min_slots) {
  std::size_t size = child_slots_.empty() ? 64 : child_slots_.size();
  while (size < min_slots) size *= 2;
  if (size == child_slots_.size()) return;
  std::vector<std::uint64_t> old(size, kEmptySlot);
  old.swap(child_slots_);
  const std::size_t mask = size - 1;
  for (std::uint64_t e : old) {
    if (e == kEmptySlot) continue;
    std::size_t i = (e >> 32) & mask;
    while (child_slots_[i] != kEmptySlot) i = (i + 1) & mask;
    child_slots_[i] = e;
  }
}

bool Store::ParentIndexed(DDHandle h) const {
  const DDHandle parent = objects_[h].parent;
  return parent != kDDNoHandle && (objects_[parent].flags & kIndexed);
}

void Store::IndexInsert(DDHandle h) {
  if (ParentIndexed(h)) {
    HashInsert(h);
    return;
  }
  const DDHandle parent = objects_[h].parent;
  if (parent == kDDNoHandle || ChildCount(parent) <= kScannedChildren) return;
  // The parent outgrew scanning: from now on all its children are hashed.
  objects_[parent].flags |= kIndexed;
  for (DDHandle c : Children(parent)) HashInsert(c);
}

void Store::IndexErase(DDHandle h) {
  if (ParentIndexed(h)) HashErase(h);
}

void Store::HashInsert(DDHandle h) {
  // At most half full: probes stay short.
  if ((child_count_ + 1) * 2 > child_slots_.size()) IndexGrow((child_count_ + 1) * 2);
  const Object& o = objects_[h];
  const std::uint32_t hash = HashChild(o.parent, o.name);
  const std::size_t mask = child_slots_.size() - 1;
  std::size_t i = hash & mask;
  while (child_slots_[i] != kEmptySlot) i = (i + 1) & mask;
  child_slots_[i] = (static_cast<std::uint64_t>(hash) << 32) | h;
  ++child_count_;
}

void Store::HashErase(DDHandle h) {
  const Object& o = objects_[h];
  const std::uint64_t entry = (static_cast<std::uint64_t>(HashChild(o.parent, o.name)) << 32) | h;
  const std::size_t mask = child_slots_.size() - 1;
  std::size_t i = (entry >> 32) & mask;
  while (child_slots_[i] != entry) {
    if (child_slots_[i] == kEmptySlot) return;
    i = (i + 1) & mask;
  }
  // Backward shift: move later entries of the probe run into the gap when
  // their home slot allows it, so that no lookup stops early at the gap.
  for (std::size_t j = (i + 1) & mask; child_slots_[j] != kEmptySlot; j = (j + 1) & mask) {
    const std::size_t home = (child_slots_[j] >> 32) & mask;
    if (((j - home) & mask) >= ((j - i) & mask)) {
      child_slots_[i] = child_slots_[j];
      i = j;
    }
  }
  child_slots_[i] = kEmptySlot;
  --child_count_;
}

Store::Store() {
  last_of_kind_.fill(kDDNoHandle);
  Object root;
  root.kind = DDKind::Root;
  root.flags = kAlive;
  objects_.push_back(std::move(root));
  CountBorn(DDKind::Root);
  Touch(0, kRowDirty);
}

void Store::CountBorn(DDKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  if (k < kind_counts_.size()) ++kind_counts_[k];
  ++live_count_;
}

void Store::NoteNewest(DDHandle h, DDKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  if (k >= last_of_kind_.size()) return;
  const DDHandle previous = last_of_kind_[k];
  const std::uint32_t size = previous == kDDNoHandle ? 0 : objects_[previous].props.size();
  // Only a steady size is taken: objects of a kind whose sizes vary would
  // hold room they never use.
  props_expected_[k] = size == props_before_[k] ? size : 0;
  props_before_[k] = size;
  last_of_kind_[k] = h;
}

DDHandle Store::FindChild(DDHandle parent, std::string_view name) const {
  if (parent >= objects_.size() || !objects_.present(parent)) return kDDNoHandle;
  ReadChildren(parent);
  const Object& p = objects_[parent];
  return (p.flags & kIndexed) ? HashFind(parent, name) : ScanChildren(parent, name);
}

DDHandle Store::ScanChildren(DDHandle parent, std::string_view name) const {
  for (DDHandle c : objects_[parent].child_list)
    if (objects_[c].name == name && !Gone(parent, c)) return c;
  return kDDNoHandle;
}

DDHandle Store::HashFind(DDHandle parent, std::string_view name) const {
  const std::uint32_t hash = HashChild(parent, name);
  const std::size_t mask = child_slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t e = child_slots_[i];
    if (e == kEmptySlot) return kDDNoHandle;
    if (static_cast<std::uint32_t>(e >> 32) != hash) continue;
    const auto h = static_cast<DDHandle>(e);
    const Object& o = objects_[h];
    if (o.parent == parent && o.name == name) return h;
  }
}

void Store::Touch(DDHandle h, std::uint8_t what) {
  Object& o = objects_[h];
  o.flags |= what;
  if (!(o.flags & kQueued)) {
    o.flags |= kQueued;
    dirty_.push_back(h);
  }
}

const HandleList& Store::Children(DDHandle h) const {
  ReadChildren(h);
  return ChildHandles(h);
}

const HandleList& Store::ChildHandles(DDHandle h) const {
  const Object& o = objects_[h];
  if (o.holes) {
    // Deleted children keep their order key: dropping them (and the handles
    // of children moved away) keeps the others sorted.
    o.child_list.EraseIf([this, h](DDHandle c) { return Gone(h, c); });
    o.holes = 0;
  }
  return o.child_list;
}

void Store::InsertChild(DDHandle parent, DDHandle child, std::uint32_t index) {
  ReadChildren(parent);
  Touch(parent, kRowDirty);
  Object& p = objects_[parent];
  Object& c = objects_[child];
  // A child moved away keeps no key here: the list's end must be one that does.
  if (!p.child_list.empty() && objects_[p.child_list.back()].parent != parent)
    (void)ChildHandles(parent);
  if (index >= ChildCount(parent)) {
    // Appending keeps every sibling's order key: only the new child and the
    // parent's list are written.
    // The last handle may be a deleted child's: its key is still above the others.
    c.position = p.child_list.empty() ? 0 : objects_[p.child_list.back()].position + 1;
    p.child_list.Append(child);
    return;
  }
  (void)Children(parent);
  p.child_list.Insert(index, child);
  for (std::uint32_t i = 0; i < p.child_list.size(); ++i) {
    Object& s = objects_[p.child_list[i]];
    if (s.position != i) {
      s.position = i;
      Touch(p.child_list[i], kRowDirty);
    }
  }
}

void Store::RemoveChild(DDHandle parent, DDHandle child, bool leave_hole) {
  // Removing keeps the order keys of the others sorted: only the parent's
  // list is written.
  Touch(parent, kRowDirty);
  Object& p = objects_[parent];
  auto& ch = p.child_list;
  if (!ch.empty() && ch.back() == child) {
    ch.Erase(ch.size() - 1);
    return;
  }
  if (leave_hole) {
    ++p.holes;
    return;
  }
  for (std::uint32_t i = ch.size(); i-- > 0;)
    if (ch[i] == child) {
      ch.Erase(i);
      return;
    }
}

DDStatus Store::Create(DDHandle parent, DDKind kind, std::string_view name, DDHandle* out) {
  if (FindChild(parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  return CreateFree(parent, kind, name, out);
}

DDStatus Store::CreateFree(DDHandle parent, DDKind kind, std::string_view name, DDHandle* out) {
  // The last handle value means "no object": the dictionary is full.
  if (NextHandle() >= kDDNoHandle) return qvddapi::DD_ERR_OUT_OF_MEMORY;
  DDHandle h = NextHandle();
  Object o;
  o.name = object_names_.Add(name);
  o.parent = parent;
  o.kind = kind;
  o.flags = kAlive;
  objects_.push_back(std::move(o));
  CountBorn(kind);
  NoteNewest(h, kind);
  InsertChild(parent, h, UINT32_MAX);
  IndexInsert(h);
  Touch(h, kRowDirty);
  *out = h;
  return DD_OK;
}

DDStatus Store::Rename(DDHandle h, std::string_view name) {
  Object& o = objects_[h];
  if (o.name == name) return DD_OK;
  if (FindChild(o.parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  IndexErase(h);
  o.name = object_names_.Add(name);
  IndexInsert(h);
  Touch(h, kRowDirty);
  return DD_OK;
}

void Store::DeleteRecursive(DDHandle h) {
  Object& o = objects_[h];
  for (DDHandle c : Children(h)) DeleteRecursive(c);
  IndexErase(h);
  for (Prop& p : o.props) ReleaseValue(p);
  if (o.flags & kPersisted) deleted_.push_back(h);
  if (static_cast<std::size_t>(o.kind) < kind_counts_.size())
    --kind_counts_[static_cast<std::size_t>(o.kind)];
  --live_count_;
  // The tombstone keeps its slot so the handle is never reused.
  o.flags = kGone;
  o.name = "";
  o.child_list.Release();
  o.holes = 0;
  o.props.Release();
}

void Store::Delete(DDHandle h) {
  // The handle stays in the parent's list as a hole until the list is read.
  DeleteRecursive(h);
  const DDHandle parent = objects_[h].parent;
  if (parent == kDDNoHandle) return;
  ++objects_[parent].holes;
  Touch(parent, kRowDirty);
}

bool Store::IsInSubtree(DDHandle h, DDHandle ancestor) const {
  for (DDHandle cur = h; cur != kDDNoHandle; cur = objects_[cur].parent)
    if (cur == ancestor) return true;
  return false;
}

std::uint32_t Store::IndexInParent(DDHandle h) const {
  const auto& ch = Children(objects_[h].parent);
  return static_cast<std::uint32_t>(std::find(ch.begin(), ch.end(), h) - ch.begin());
}

DDStatus Store::Move(DDHandle h, DDHandle parent, std::uint32_t index) {
  Object& o = objects_[h];
  if (o.parent != parent && FindChild(parent, o.name) != kDDNoHandle)
    return qvddapi::DD_ERR_NAME_TAKEN_MOVE;
  IndexErase(h);
  // Out of another parent, the handle stays there as a hole, dropped when
  // that list is next read: moving many children out of one parent costs
  // what it moves. The new parent's holes go first, so that a child moved
  // back is not listed twice.
  const bool elsewhere = o.parent != parent;
  RemoveChild(o.parent, h, elsewhere);
  if (elsewhere && objects_[parent].holes) (void)ChildHandles(parent);
  o.parent = parent;
  InsertChild(parent, h, index);
  IndexInsert(h);
  Touch(h, kRowDirty);
  return DD_OK;
}

DDStatus Store::Copy(DDHandle h, DDHandle parent, std::uint32_t index, DDHandle* out) {
  // The arena's bytes stay where they are while the copies are made.
  const std::string_view name = objects_[h].name;
  if (FindChild(parent, name) != kDDNoHandle) return DD_ERR_NAME_TAKEN;
  DDHandle copy;
  (void)CreateFree(parent, objects_[h].kind, name, &copy);
  PropList props = objects_[h].props;
  for (Prop& p : props)
    if (IsPooled(p.type)) p.value.slot = PoolAdd(std::string(Pooled(p.value.slot)));
  objects_[copy].props = std::move(props);
  if (!objects_[copy].props.empty()) Touch(copy, kPropsDirty);
  // Children are copied from a snapshot: the copy may land inside h itself.
  const HandleList children = Children(h);
  for (DDHandle c : children) {
    DDHandle ignored;
    (void)Copy(c, copy, UINT32_MAX, &ignored);
  }
  if (index < ChildCount(parent) - 1) (void)Move(copy, parent, index);
  *out = copy;
  return DD_OK;
}

std::size_t Store::RecentSlot(const char* text) {
  return (reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> 56;
}

std::uint32_t Store::Intern(std::string_view name) {
  RecentName& recent = recent_names_[RecentSlot(name.data())];
  if (recent.text == name.data() && recent.id < names_.size() && names_[recent.id] == name)
    return recent.id;
  auto it = name_ids_.find(name);
  std::uint32_t id;
  if (it != name_ids_.end()) {
    id = it->second;
  } else {
    if (names_.size() >= kMaxNames) throw std::bad_alloc();
    id = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    name_ids_.emplace(names_.back(), id);
  }
  recent = {name.data(), id};
  return id;
}

std::uint32_t Store::LookupName(std::string_view name) const {
  const RecentName& recent = recent_names_[RecentSlot(name.data())];
  if (recent.text == name.data() && recent.id < names_.size() && names_[recent.id] == name)
    return recent.id;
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
    ReleaseValue(*p);
    return *p;
  }
  Object& o = objects_[h];
  if (o.props.capacity() == 0) {
    const auto k = static_cast<std::size_t>(o.kind);
    if (k < props_expected_.size()) o.props.Reserve(props_expected_[k]);
  }
  return o.props.Append(Prop(name, index));
}

void Store::SetScalar(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                      std::int64_t i) {
  Prop& p = Slot(h, name, index);
  p.type = type;
  p.value.i = i;
}

void Store::SetDouble(DDHandle h, std::uint32_t name, std::uint32_t index, double d) {
  Prop& p = Slot(h, name, index);
  p.type = PType::Double;
  p.value.d = d;
}

void Store::SetPooled(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                      std::string_view bytes) {
  // Allocate first so that a failed allocation leaves the old value.
  std::uint32_t slot = PoolAdd(bytes);
  Prop& p = Slot(h, name, index);
  p.type = type;
  p.value.slot = slot;
}

bool Store::DeleteProp(DDHandle h, std::uint32_t name) {
  auto& props = objects_[h].props;
  bool any = false;
  for (Prop& p : props)
    if (p.name == name) {
      ReleaseValue(p);
      any = true;
    }
  if (!any) return false;
  props.EraseIf([name](const Prop& p) { return p.name == name; });
  Touch(h, kPropsDirty);
  return true;
}

void Store::ReleaseValue(Prop& p) {
  if (IsPooled(p.type)) {
    pool_[p.value.slot].Clear();
    pool_free_.push_back(p.value.slot);
  }
  p.type = PType::None;
}

std::uint32_t Store::PoolAdd(std::string_view bytes) {
  if (!pool_free_.empty()) {
    std::uint32_t slot = pool_free_.back();
    pool_[slot].Assign(bytes);
    pool_free_.pop_back();
    return slot;
  }
  PooledBytes value;
  value.Assign(bytes);
  pool_.push_back(std::move(value));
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
    objects_[0].flags =
        kAlive | kPersisted | (objects_[0].flags & kIndexed) | (loader_ ? kChildrenInFile : 0);
    objects_[0].kind = DDKind::Root;
    return true;
  }
  if (h >= objects_.size()) return false;
  objects_.materialize(h);
  if ((objects_[h].flags & kAlive) || !Alive(parent)) return false;
  if (FindChild(parent, name) != kDDNoHandle) return false;
  Object& o = objects_[h];
  o.name = object_names_.Add(name);
  o.parent = parent;
  o.kind = kind;
  o.position = position;
  o.flags = kAlive | kPersisted;
  // Loading on demand: the file's counts hold the object already.
  if (loader_)
    o.flags |= kChildrenInFile;
  else
    CountBorn(kind);
  objects_[parent].child_list.Append(h);
  IndexInsert(h);
  return true;
}

void Store::ReserveHandles(DDHandle next) {
  // The chunks of handles are made as objects are read into them.
  if (next > objects_.size()) objects_.reserve_sparse(next);
  // Read whole, the file's objects are all indexed (at most): grow once.
  if (!loader_) IndexGrow(static_cast<std::size_t>(next) * 2);
  // The fresh root of an empty store was queued; a loaded root is saved.
  for (DDHandle h : dirty_) objects_[h].flags &= static_cast<std::uint8_t>(~(kQueued | kRowDirty));
  dirty_.clear();
}

void Store::LoadProp(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                     std::int64_t i, double d, std::string_view bytes) {
  Prop p(name, index);
  p.type = type;
  if (IsPooled(type))
    p.value.slot = PoolAdd(bytes);
  else if (type == PType::Double)
    p.value.d = d;
  else
    p.value.i = i;
  objects_[h].props.Append(p);
}

void Store::MarkAllPersisted() {
  // One walk over all objects does what MarkSaved does for the queued ones.
  constexpr auto kSaved = static_cast<std::uint8_t>(~(kRowDirty | kPropsDirty | kQueued));
  for (std::size_t h = 0; h < objects_.size(); ++h) {
    if (!objects_.present(h)) continue;
    Object& o = objects_[h];
    o.flags &= kSaved;
    if (o.flags & kAlive) o.flags |= kPersisted;
  }
  dirty_.clear();
  deleted_.clear();
}

bool Store::Fetch(DDHandle h) const {
  // Reading from the file changes nothing the callers can see: the object
  // was there all along.
  auto& self = const_cast<Store&>(*this);
  self.objects_.materialize(h);
  Object& o = self.objects_[h];
  if (o.flags & (kAlive | kGone)) return (o.flags & kAlive) != 0;
  // Gone unless its parent's children bring it (a cycle of parents in a
  // damaged file ends here).
  o.flags |= kGone;
  DDHandle parent;
  if (loader_->ParentInFile(h, &parent) && parent < objects_.size() && Alive(parent))
    ReadChildren(parent);
  return (objects_[h].flags & kAlive) != 0;
}

void Store::ReadChildrenNow(DDHandle h) const {
  auto& self = const_cast<Store&>(*this);
  self.objects_[h].flags &= static_cast<std::uint8_t>(~kChildrenInFile);
  if (!self.loader_->LoadChildren(self, h)) self.load_failed_ = true;
}

void Store::LoadOnDemand(ObjectLoader* loader, const std::vector<std::uint64_t>& kind_counts) {
  loader_ = loader;
  if (!loader) return;
  kind_counts_.fill(0);
  live_count_ = 0;
  for (std::size_t k = 0; k < kind_counts.size() && k < kind_counts_.size(); ++k) {
    kind_counts_[k] = kind_counts[k];
    live_count_ += kind_counts[k];
  }
}

bool Store::LoadAll() {
  if (!loader_) return true;
  std::vector<DDHandle> queue{kDDRootHandle};
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (DDHandle c : Children(queue[i])) queue.push_back(c);
  if (load_failed_) return false;
  loader_ = nullptr;
  return true;
}

std::vector<std::uint64_t> Store::KindCounts() const {
  return std::vector<std::uint64_t>(kind_counts_.begin(), kind_counts_.end());
}

}  // namespace qvdd
