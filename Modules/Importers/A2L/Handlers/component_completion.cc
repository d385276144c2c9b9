// Completing a structure variable's components from its layout typedef at
// module end (axis point tables and characteristics).
#include "Handlers/component_completion.h"

#include <string>
#include <string_view>
#include <vector>

#include "Handlers/component_index.h"
#include "Handlers/component_keywords.h"
#include "Handlers/component_order.h"
#include "Handlers/module_end_messages.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// Loop states of the completion; each ends it with its messages.
enum : int {
  kStateDone = 0,
  kStateFailed = 1,    // a block variable could not be made or referenced
  kStateType = 5,      // a component could not get its typedef's type
  kStateKeywords = 6,  // a component's "Keywords" could not be written
};

// 1, 2, 3 for "AXIS_PTS_X", "AXIS_PTS_Y", "AXIS_PTS_Z"; 0 for other names.
int AxisNumber(std::string_view name) {
  if (name == "AXIS_PTS_X") return 1;
  if (name == "AXIS_PTS_Y") return 2;
  if (name == "AXIS_PTS_Z") return 3;
  return 0;
}

// Adds the layout parts the variable cannot have yet: FNC_VALUES (axis point
// tables whose layout has it behind another part), the NO_AXIS_PTS counts,
// the RESERVED parts and the SRC_ADDR parts, each when the typedef has it.
int AddMissingComponents(QVCDDVariable& variable, const QVCASAP2VariableDescription& entry,
                         const QVCASAP2RecordLayout& layout, const A2LComponentIndex& index) {
  const char* name = entry.Name();
  const QVCASAP2RecordLayoutComp* fnc = layout.FncValues();
  if (entry.axis_table != 0 && fnc != nullptr && fnc->Position() > 0 && index.Has("FNC_VALUES") &&
      AddLayoutComponent(variable, name, "FNC_VALUES") != 0)
    return 1;
  for (const char* part : {"NO_AXIS_PTS_X", "NO_AXIS_PTS_Y"})
    if (index.Has(part) && AddLayoutComponent(variable, name, part) != 0) return 1;
  std::string reserved = "RESERVED";
  for (int n = 1; index.Has(reserved); ++n) {
    if (AddLayoutComponent(variable, name, reserved.c_str()) != 0) return 1;
    reserved = "RESERVED__" + std::to_string(n);
  }
  for (const char* part : {"SRC_ADDR_X", "SRC_ADDR_Y"})
    if (index.Has(part) && AddLayoutComponent(variable, name, part) != 0) return 1;
  return 0;
}

// The type of typedef component `typedef_component` given to `component`;
// false when it cannot be read or written.
bool CopyType(DDHandle typedef_component, QVCDDVariable& component) {
  DDHandle type = kDDNoHandle;
  if (QVCDDObject(typedef_component).ReadDDHandleFromDDK("Type", &type) != DD_OK) return false;
  return component.SetType(type) == DD_OK;
}

// The name of `object`; false when it cannot be read.
bool ReadName(const QVCDDObject& object, std::string* name) {
  char* text = nullptr;
  const bool read = object.GetName(&text) == DD_OK && text != nullptr;
  if (read) *name = text;
  DDAPIHeapFree(text);
  return read;
}

}  // namespace

int AddLayoutComponent(QVCDDVariable& variable, const char* entry_name, const char* name) {
  QVCDDMsgStack& stack = PluginMessageStack();
  std::int32_t byte_order = 0;
  const bool has_byte_order = variable.GetByteOrder(&byte_order) == DD_OK;
  if (!variable.GetChildByPath("Components", 1).IsValid() && variable.AddComponents() != DD_OK) {
    stack.Append(DDMsgWarning, kMsgEndComponents, entry_name);
    return 1;
  }
  DDStatus status = DD_OK;
  QVCDDVariable component = variable.AddComponent(name, &status, 0);
  const bool reserved = std::string_view(name).find("RESERVED") != std::string_view::npos;
  if (status == DD_OK && has_byte_order && !reserved) status = component.SetByteOrder(byte_order);
  if (status != DD_OK || !component.IsValid()) {
    // A component without the variable's byte order would be read wrongly:
    // it goes again and the completion fails.
    if (component.IsValid()) (void)component.Delete();
    stack.Append(DDMsgWarning, kMsgEndComponent, entry_name, name);
    return 1;
  }
  return 0;
}

int CompleteComponents(QVCDDVariable& variable, const QVCASAP2VariableDescription& entry,
                       const QVCASAP2RecordLayout& layout,
                       const QVCASAP2AxisSettingsFn& axis_settings) {
  QVCDDMsgStack& stack = PluginMessageStack();
  const char* name = entry.Name();
  const A2LComponentIndex& index = ComponentIndexOf(layout);
  if (AddMissingComponents(variable, entry, layout, index) != 0) return 1;
  const QVCDDObject components(entry.components);
  if (!components.IsValid()) {
    stack.Append(DDMsgWarning, kMsgEndComponents, name);
    return 1;
  }
  QVCDDBlock value_block(entry.value_block);
  const std::uint32_t count = components.GetNumOfChildren();
  std::vector<A2LComponentOrder> order;
  order.reserve(count);
  int state = kStateDone;
  std::string component_name;
  for (std::uint32_t i = 0; i < count && state == kStateDone; ++i) {
    QVCDDVariable component(components.GetChildbyIdx(i).GetHandle());
    if (!ReadName(component, &component_name)) {
      stack.Append(DDMsgWarning, kMsgEndComponentName, name);
      return 1;
    }
    DDStatus status = DD_OK;
    QVCDDBlockVariable block_variable =
        value_block.AddBlockVariable(component_name.c_str(), &status, 0);
    if (status != DD_OK || block_variable.SetVariableRef(component.GetHandle()) != DD_OK) {
      state = kStateFailed;
      break;
    }
    const int axis = AxisNumber(component_name);
    if (axis != 0 && axis_settings &&
        axis_settings(entry, axis, block_variable, component.GetHandle()) != 0)
      return 1;
    const int j = index.Find(component_name);
    if (j == A2LComponentIndex::kUnreadable) {
      stack.Append(DDMsgWarning, kMsgEndComponentName, name);
      return 1;
    }
    if (j >= 0 && !CopyType(index.components[std::size_t(j)].handle, component)) {
      state = kStateType;
      break;
    }
    order.push_back({component.GetHandle(), j});
    if (WriteComponentKeywords(component, component_name.c_str(), &layout, entry) != 0)
      state = kStateKeywords;
  }
  if (state != kStateDone) {
    if (state == kStateType) stack.Append(DDMsgWarning, kMsgEndProperty, name, "Type");
    if (state == kStateKeywords) stack.Append(DDMsgWarning, kMsgEndProperty, name, "Keywords");
    stack.Append(DDMsgWarning, kMsgEndDeleted,
                 entry.axis_table != 0 ? kEndAxisPtsText : kEndCharacteristicText, name);
    return state;
  }
  if (ReorderComponents(order) != DD_OK) {
    stack.Append(DDMsgWarning, kMsgEndNotReordered, name);
    return 1;
  }
  return 0;
}
