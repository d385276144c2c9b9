// Building the per-layout index of typedef components.
#include "Handlers/component_index.h"

#include <memory>

#include "qvddapi/qvddapi.h"

using namespace qvddapi;

// A name not in the map is kAbsent only when every name was read; otherwise it may be one of the
// unread components, hence kUnreadable.
int A2LComponentIndex::Find(std::string_view name) const {
  const auto found = by_name.find(name);
  if (found != by_name.end()) return found->second;
  return complete ? kAbsent : kUnreadable;
}

namespace {

std::shared_ptr<const A2LComponentIndex> BuildIndex(DDHandle typedef_handle) {
  auto index = std::make_shared<A2LComponentIndex>();
  const QVCDDObject container = QVCDDObject(typedef_handle).GetChildByPath("Components", 1);
  const std::uint32_t count = container.GetNumOfChildren();
  index->components.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const QVCDDObject child = container.GetChildbyIdx(i);
    char* name = nullptr;
    // The first unreadable name ends the scan: the readable prefix stays indexed and the index is
    // marked incomplete.
    if (child.GetName(&name) != DD_OK || name == nullptr) {
      index->complete = false;
      break;
    }
    index->components.push_back({name, child.GetHandle()});
    // The name now lives in the std::string, so the buffer GetName returned can be freed.
    DDAPIHeapFree(name);
  }
  // The vector no longer grows: its names can be the map's keys.
  index->by_name.reserve(index->components.size());
  for (std::size_t j = 0; j < index->components.size(); ++j)
    index->by_name.emplace(index->components[j].name, static_cast<int>(j));
  return index;
}

}  // namespace

const A2LComponentIndex& ComponentIndexOf(const QVCASAP2RecordLayout& layout) {
  std::shared_ptr<const A2LComponentIndex>& cache = layout.ComponentIndexCache();
  // Built on the first call for a layout and kept in its cache; later calls return that same
  // index.
  if (cache == nullptr) cache = BuildIndex(layout.TypedefHandle());
  return *cache;
}
