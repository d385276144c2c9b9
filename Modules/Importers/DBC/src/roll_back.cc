#include "src/roll_back.h"

using namespace qvddapi;

void RollBack(DBCRunState& state) {
  QVCListOfCharBuffers* names = nullptr;
  if (state.application.GetBlockGroupRefs().GetListOfPropertyNames(&names) == DD_OK) {
    for (const QVCListOfCharBuffers* n = names; n != nullptr; n = n->GetNext()) {
      // Each reference is named after its subsystem. The name is taken as one
      // child name, never as a path.
      QVCDDObject subsystem = state.subsystems.GetChildByPath(n->GetText(), 1);
      if (subsystem.IsValid()) (void)subsystem.Delete();
    }
  }
  delete names;
  // The subsystem of this run, in case its reference was never recorded.
  if (state.subsystem.IsValid()) (void)state.subsystem.Delete();
  if (state.application.IsValid()) (void)state.application.Delete();
}
