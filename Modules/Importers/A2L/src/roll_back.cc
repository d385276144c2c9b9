/*
 * Deletes each object in the run state's roll-back list in order, stopping at the first failed
 * deletion.
 */
#include "src/roll_back.h"

#include "qvddapi/ddobject.h"
#include "src/run_state.h"

using namespace qvddapi;

bool RollBack() {
  std::vector<DDHandle>& list = RunState().roll_back_list;
  for (DDHandle handle : list) {
    QVCDDObject object(handle);
    if (object.Delete() != DD_OK) return false;
  }
  list.clear();
  return true;
}
