// The cycle-time attribute "GenMsgCycleTimeus" (in microseconds) sets the
// rate of a message's raster: per message (BA_) and as default for every
// message (BA_DEF_DEF_).
#include <cstring>

#include "src/callbacks.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

constexpr const char* kCycleTimeAttribute = "GenMsgCycleTimeus";
constexpr std::int32_t kRasterUnitCycleTime = 3;

bool IsCycleTime(const char* name) {
  return name != nullptr && std::strcmp(name, kCycleTimeAttribute) == 0;
}

// Sets the raster of the message `identifier` to `value` microseconds when the
// message was created and the value is a number.
void ApplyCycleTime(const DBCRunState& state, std::uint32_t identifier, std::int32_t value_type,
                    double value) {
  auto it = state.message_table.find(identifier);
  if (it == state.message_table.end() || !QVCDDVariable(it->second).IsValid()) return;
  QVCDDRaster raster(state.subsystem.GetRTOS()
                         .GetChildByPath("Rasters", 1)
                         .GetChildByPath(RasterName(identifier).c_str(), 1)
                         .GetHandle());
  if (!raster.IsValid() || value_type != kDBCAttributeNumber) return;
  (void)raster.SetRate(value / 1000);
  (void)raster.SetUnit(kRasterUnitCycleTime);
}

}  // namespace

bool OnAttributeValue(const DBCAttributeValueRecord* record) {
  if (!IsCycleTime(record->name)) return true;
  // Only a value given for a message names a message; the identifier field of
  // a node's or the database's value is 0 and must not reach message 0.
  if (record->objectKind != kDBCObjectMessage) return true;
  ApplyCycleTime(RunState(), record->messageIdentifier, record->valueType, record->value);
  return true;
}

bool OnAttributeDefault(const DBCAttributeDefaultRecord* record) {
  if (!IsCycleTime(record->name)) return true;
  // A default of an attribute defined for nodes, signals or environment
  // variables is no message cycle time.
  if (record->objectKind == kDBCObjectNode || record->objectKind == kDBCObjectSignal ||
      record->objectKind == kDBCObjectEnvironmentVariable)
    return true;
  const DBCRunState& state = RunState();
  for (const auto& [identifier, handle] : state.message_table)
    ApplyCycleTime(state, identifier, record->valueType, record->value);
  return true;
}
