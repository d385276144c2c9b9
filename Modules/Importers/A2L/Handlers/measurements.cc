// The registry of QVCASAP2Measurements: one entry per variable made in the
// MODULE being read.
#include "Handlers/measurements.h"

#include <type_traits>

using namespace qvddapi;

// A growing registry moves its entries; copying would copy every text.
static_assert(std::is_nothrow_move_constructible_v<QVCASAP2VariableDescription>);

const QVCASAP2VariableDescription* QVCASAP2Measurements::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return &registry_[static_cast<std::size_t>(index)];
}

void QVCASAP2Measurements::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  registry_ = decltype(registry_)();
  variable_.SetHandle(kDDNoHandle);
}
