// The in-memory object store of one dictionary: a tree of objects addressed
// by handle, with typed properties. Handles index a vector and are never
// reused; a deleted object keeps its slot as a tombstone. Children of one
// parent are ordered; a name is found among a few children by scanning them,
// among many through one hash set for the whole store. A deleted child, or
// one moved to another parent, leaves its handle in its parent's list until
// the list is next read in order (Children), which drops all such handles at
// once: deleting or moving many children of one parent costs what it deletes
// or moves, not what remains.
//
// Memory: objects and pooled values live in chunks that never move, the
// objects' names in an arena; property names are interned; each property is
// a 16-byte record in its object's list; scalars live in the record, texts,
// byte vectors, text lists and arrays in a pool of 16-byte values (see
// PooledBytes) addressed by slot.
//
// The store tracks what changed since the last save: objects whose row or
// properties changed are queued once, deleted saved objects are listed.
//
// The file keeps each object's list of children, so a change of the list
// queues the parent's row too.
//
// Loading on demand: a store given an ObjectLoader holds only the objects
// read so far. An object read from the file comes with the handles of its
// children and is marked kChildrenInFile until the children themselves are
// read, which happens (all of them, with their properties) the first time
// anything asks for them: Children, ChildCount, FindChild, a creation or a
// move into it. A handle not read yet is read with its ancestors when Alive
// asks for it. So every object in memory has its ancestors and their
// siblings in memory, and reading is invisible to the callers: the const
// accessors read through the loader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chunked_vector.h"
#include "name_arena.h"
#include "pooled_bytes.h"
#include "property_record.h"
#include "compact_list.h"
#include "qvddapi/ddtypes.h"

namespace qvdd {

using qvddapi::DDHandle;
using qvddapi::DDKind;
using qvddapi::DDStatus;

enum ObjectFlags : std::uint8_t {
  kAlive = 1,
  kRowDirty = 2,         // name, parent, kind, position or children changed
  kPropsDirty = 4,       // some property changed
  kPersisted = 8,        // the object has a row in the file
  kQueued = 16,          // on the dirty queue
  kIndexed = 32,         // the children are in the hash set (not saved)
  kChildrenInFile = 64,  // loading on demand: the children are not read yet
  kGone = 128,           // loading on demand: the handle names no object
};

using PropList = CompactList<Prop>;
using HandleList = CompactList<DDHandle>;

struct Object {
  std::string_view name = "";  // bytes in the store's NameArena
  // In order; may hold handles of deleted or moved children (see `holes`): read it
  // through Store::Children.
  mutable HandleList child_list;
  PropList props;
  DDHandle parent = qvddapi::kDDNoHandle;
  std::uint32_t position = 0;       // order key among the siblings (saved)
  mutable std::uint32_t holes = 0;  // handles of deleted or moved children in child_list
  DDKind kind = DDKind::Root;
  std::uint8_t flags = 0;
};
// A million objects make a big import: keep the record small.
static_assert(sizeof(Object) <= 64);

class Store;

// Reads objects of the file a store loads on demand from.
class ObjectLoader {
 public:
  virtual ~ObjectLoader() = default;
  // Reads the children of `parent` in order into `s` (LoadObject, LoadProp);
  // false when the file could not be read.
  virtual bool LoadChildren(Store& s, DDHandle parent) = 0;
  // The parent of `h` in the file; false when the file has no such object.
  virtual bool ParentInFile(DDHandle h, DDHandle* parent) = 0;
};

class Store {
 public:
  Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // --- Objects ---
  bool Alive(DDHandle h) const {
    if (h >= objects_.size()) return false;
    if (objects_.present(h) && (objects_[h].flags & kAlive)) return true;
    return loader_ && Fetch(h);
  }
  const Object& Get(DDHandle h) const { return objects_[h]; }
  // The live children of h in order (drops the handles of deleted ones).
  const HandleList& Children(DDHandle h) const;
  // The same without reading anything: for an object whose children are
  // still in the file, their handles as read with it (what a save writes).
  const HandleList& ChildHandles(DDHandle h) const;
  std::uint32_t ChildCount(DDHandle h) const {
    ReadChildren(h);
    return static_cast<std::uint32_t>(objects_[h].child_list.size() - objects_[h].holes);
  }
  DDHandle FindChild(DDHandle parent, std::string_view name) const;
  // Creates a child at the end of `parent`'s children. The name must be free.
  DDStatus Create(DDHandle parent, DDKind kind, std::string_view name, DDHandle* out);
  // Create for a caller that has just found the name free: no second lookup.
  DDStatus CreateFree(DDHandle parent, DDKind kind, std::string_view name, DDHandle* out);
  DDStatus Rename(DDHandle h, std::string_view name);
  // Deletes h and its subtree.
  void Delete(DDHandle h);
  // Moves h below `parent` at `index` (past the end: append).
  DDStatus Move(DDHandle h, DDHandle parent, std::uint32_t index);
  // Deep copy of h below `parent` at `index`; the copy's handle goes to *out.
  DDStatus Copy(DDHandle h, DDHandle parent, std::uint32_t index, DDHandle* out);
  // True when `ancestor` is h or one of h's ancestors.
  bool IsInSubtree(DDHandle h, DDHandle ancestor) const;
  std::uint32_t IndexInParent(DDHandle h) const;
  DDHandle NextHandle() const { return static_cast<DDHandle>(objects_.size()); }
  std::size_t Size() const { return objects_.size(); }
  // Number of live objects of `kind`, kept as objects are made and deleted.
  std::uint64_t CountOf(DDKind kind) const { return kind_counts_[static_cast<std::size_t>(kind)]; }
  std::uint64_t LiveCount() const { return live_count_; }

  // --- Properties ---
  // Distinct property names a store holds at most (the id's width in Prop).
  static constexpr std::uint32_t kMaxNames = 1u << 24;
  // Id of `name`, interned now if new; throws std::bad_alloc when the store
  // holds kMaxNames names already.
  std::uint32_t Intern(std::string_view name);
  // Id of an interned name, or UINT32_MAX when the name was never interned.
  std::uint32_t LookupName(std::string_view name) const;
  const std::string& NameOf(std::uint32_t id) const { return names_[id]; }
  std::uint32_t NameCount() const { return static_cast<std::uint32_t>(names_.size()); }
  const Prop* FindProp(DDHandle h, std::uint32_t name, std::uint32_t index) const;
  void SetScalar(DDHandle h, std::uint32_t name, std::uint32_t index, PType type, std::int64_t i);
  void SetDouble(DDHandle h, std::uint32_t name, std::uint32_t index, double d);
  void SetPooled(DDHandle h, std::uint32_t name, std::uint32_t index, PType type,
                 std::string_view bytes);
  // Removes every index of the property; false when there was none.
  bool DeleteProp(DDHandle h, std::uint32_t name);
  std::string_view Pooled(std::uint32_t slot) const { return pool_[slot].view(); }

  // --- Change tracking (for the storage) ---
  const std::vector<DDHandle>& DirtyQueue() const { return dirty_; }
  const std::vector<DDHandle>& DeletedPersisted() const { return deleted_; }
  bool Modified() const { return !dirty_.empty() || !deleted_.empty(); }
  // Marks everything saved: clears the queue and the deleted list.
  void MarkSaved();
  // Loading: creates the object with a given handle and position, as saved.
  // Children must be added in position order after their parent exists.
  bool LoadObject(DDHandle h, DDHandle parent, DDKind kind, std::string_view name,
                  std::uint32_t position);
  // Loading: reserves handles up to `next` (never reused).
  void ReserveHandles(DDHandle next);
  // Loading on demand from `loader` (null: everything is in memory). The
  // counts by kind are the file's, objects read later are not counted again.
  void LoadOnDemand(ObjectLoader* loader, const std::vector<std::uint64_t>& kind_counts);
  const ObjectLoader* Loader() const { return loader_; }
  // Reads every object still in the file, then loads no more on demand.
  // False when the file could not be read.
  bool LoadAll();
  // Counts of live objects by kind number (for the file).
  std::vector<std::uint64_t> KindCounts() const;
  // Loading: appends a saved property value (pooled types take `bytes`).
  void LoadProp(DDHandle h, std::uint32_t name, std::uint32_t index, PType type, std::int64_t i,
                double d, std::string_view bytes);
  // After a full save: every live object has its row in the file.
  void MarkAllPersisted();
  Object& Mutable(DDHandle h) { return objects_[h]; }

 private:
  void Touch(DDHandle h, std::uint8_t what);
  Prop* FindPropMutable(DDHandle h, std::uint32_t name, std::uint32_t index);
  Prop& Slot(DDHandle h, std::uint32_t name, std::uint32_t index);
  void ReleaseValue(Prop& p);
  std::uint32_t PoolAdd(std::string_view bytes);
  void InsertChild(DDHandle parent, DDHandle child, std::uint32_t index);
  // Takes child out of parent's list; with leave_hole (the child is leaving
  // for another parent) its handle may stay behind as a hole.
  void RemoveChild(DDHandle parent, DDHandle child, bool leave_hole);
  // True when the handle c in parent's list is a hole: a deleted child, or
  // one moved to another parent.
  bool Gone(DDHandle parent, DDHandle c) const {
    return !(objects_[c].flags & kAlive) || objects_[c].parent != parent;
  }
  void DeleteRecursive(DDHandle h);
  void CountBorn(DDKind kind);
  // Notes h as the newest object of its kind (see last_of_kind_).
  void NoteNewest(DDHandle h, DDKind kind);
  // Loading on demand: reads h (unknown so far) with its ancestors.
  bool Fetch(DDHandle h) const;
  // Loading on demand: reads the children of h when they are still in the file.
  void ReadChildren(DDHandle h) const {
    if (loader_ && (objects_[h].flags & kChildrenInFile)) ReadChildrenNow(h);
  }
  void ReadChildrenNow(DDHandle h) const;

  // The index of children by (parent, name). A parent with at most
  // kScannedChildren children is searched by scanning its children, which
  // were mostly made together and lie close in memory. Once it has more, it
  // is marked kIndexed for good and all its children go into one hash set:
  // open addressing with linear probing over one flat array. A slot holds
  // the key's 32-bit hash above the child's handle (kEmptySlot: free), so
  // that probes and growth compare hashes without touching the objects, and
  // a lookup reaches the object only for a matching hash.
  static constexpr std::size_t kScannedChildren = 16;
  static constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};
  static std::uint32_t HashChild(DDHandle parent, std::string_view name);
  DDHandle ScanChildren(DDHandle parent, std::string_view name) const;
  DDHandle HashFind(DDHandle parent, std::string_view name) const;
  bool ParentIndexed(DDHandle h) const;
  // Called after h joined its parent's children (or was renamed).
  void IndexInsert(DDHandle h);
  // Called before h leaves its parent's children (or is renamed).
  void IndexErase(DDHandle h);
  void HashInsert(DDHandle h);
  void HashErase(DDHandle h);
  void IndexGrow(std::size_t min_slots);

  ChunkedVector<Object> objects_;
  NameArena object_names_;
  std::vector<std::uint64_t> child_slots_;
  std::size_t child_count_ = 0;
  std::vector<std::string> names_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> name_ids_;
  // Ids of names interned lately, by the address of the caller's text: the
  // callers pass the same literals again and again. A hit still compares the
  // text, so a reused address with another text only misses.
  struct RecentName {
    const char* text = nullptr;
    std::uint32_t id = 0;
  };
  static std::size_t RecentSlot(const char* text);
  std::array<RecentName, 256> recent_names_{};
  ChunkedVector<PooledBytes> pool_;
  std::vector<std::uint32_t> pool_free_;
  std::vector<DDHandle> dirty_;
  std::vector<DDHandle> deleted_;
  std::array<std::uint64_t, static_cast<std::size_t>(DDKind::Count)> kind_counts_{};
  // The object of each kind made last, and the number of properties the one
  // before it held when it came: an importer gives the objects of one kind
  // much the same properties, so a new object's list starts that big instead
  // of growing step by step.
  std::array<DDHandle, static_cast<std::size_t>(DDKind::Count)> last_of_kind_;
  std::array<std::uint32_t, static_cast<std::size_t>(DDKind::Count)> props_expected_{};
  std::array<std::uint32_t, static_cast<std::size_t>(DDKind::Count)> props_before_{};
  std::uint64_t live_count_ = 0;
  ObjectLoader* loader_ = nullptr;
  bool load_failed_ = false;
};

}  // namespace qvdd
