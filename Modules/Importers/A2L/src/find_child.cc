/*
 * Searches a dictionary object's children one by one for an exact name, returning each name to the
 * API heap before the next comparison.
 */
#include "src/find_child.h"

#include <cstring>

#include "qvddapi/ddheap.h"

using namespace qvddapi;

DDHandle FindChildByName(const QVCDDObject& parent, const char* name, QVCDDObject& out) {
  if (name == nullptr) return kDDNoHandle;
  const std::uint32_t count = parent.GetNumOfChildren();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QVCDDObject child = parent.GetChildbyIdx(i);
    // An invalid child ends the whole search rather than being skipped, so later children are
    // never compared.
    if (!child.IsValid()) return kDDNoHandle;
    char* child_name = nullptr;
    if (child.GetName(&child_name) != DD_OK || child_name == nullptr) {
      DDAPIHeapFree(child_name);
      return kDDNoHandle;
    }
    const bool equal = std::strcmp(child_name, name) == 0;
    DDAPIHeapFree(child_name);
    if (equal) {
      out.SetHandle(child.GetHandle());
      return child.GetHandle();
    }
  }
  return kDDNoHandle;
}
