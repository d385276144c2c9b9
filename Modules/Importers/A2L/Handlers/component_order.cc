// The reordering of completed components.
#include "Handlers/component_order.h"

#include <algorithm>

#include "qvddapi/qvddapi.h"

using namespace qvddapi;

DDStatus ReorderComponents(const std::vector<A2LComponentOrder>& records) {
  std::vector<A2LComponentOrder> target(records);
  // Unmatched components sort behind every matched one; stable_sort keeps
  // their current order (and that of equal indexes, which cannot occur for
  // unique sibling names).
  std::stable_sort(target.begin(), target.end(),
                   [](const A2LComponentOrder& a, const A2LComponentOrder& b) {
                     const bool a_matched = a.typedef_index >= 0;
                     const bool b_matched = b.typedef_index >= 0;
                     if (a_matched != b_matched) return a_matched;
                     return a_matched && a.typedef_index < b.typedef_index;
                   });
  QVCDDObject component;
  for (std::size_t position = 0; position < target.size(); ++position) {
    component.SetHandle(target[position].component);
    const DDStatus status = component.SetChildIdx(static_cast<std::uint32_t>(position));
    if (status != DD_OK) return status;
  }
  return DD_OK;
}
