/*
 * A test fixture that, in SetUp, resets module data and begins the project and module "Engine",
 * then checks that the module's variables group and the 64-bit dummy typedef exist. Builders run
 * only after SetUp: MakeEntry makes a structure variable with components plus a value block,
 * MakeLayout makes a layout typedef whose named parts also fill layout slots, and MakeMeasurement
 * makes a variable with an optional value block. The free readers list children, find one child,
 * or read a 32-bit property.
 */
#include "module_end_fixture.h"

#include "Handlers/module_objects.h"
#include "qvddapi/qvddhost.h"
#include "src/handler_instances.h"

using namespace qvddapi;

namespace axistest {

namespace {

// Pairs a part name with a layout slot. A part whose name is not in kSlots, such as a RESERVED
// one, fills no slot.
struct SlotName {
  const char* name;
  A2LLayoutPart slot;
};
constexpr SlotName kSlots[] = {
    {"FNC_VALUES", A2LLayoutPart::kFncValues},     {"AXIS_PTS_X", A2LLayoutPart::kAxisPtsX},
    {"AXIS_PTS_Y", A2LLayoutPart::kAxisPtsY},      {"NO_AXIS_PTS_X", A2LLayoutPart::kNoAxisPtsX},
    {"NO_AXIS_PTS_Y", A2LLayoutPart::kNoAxisPtsY}, {"SRC_ADDR_X", A2LLayoutPart::kSrcAddrX},
    {"SRC_ADDR_Y", A2LLayoutPart::kSrcAddrY},
};

}  // namespace

void ModuleEndTest::SetUp() {
  DictionaryTest::SetUp();
  // Cleared before the module is begun, so each test starts from an empty set of module objects.
  ClearAllModuleData();
  ASSERT_EQ(a2ltest::BeginProjectAndModule("Engine"), 0);
  ASSERT_TRUE(ModuleObjects().variables.IsValid());
  // MakeEntry types every component with this dummy, so a missing dummy stops the test here.
  ASSERT_NE(Typedefs().GetFloat64Dummy(), kDDNoHandle);
  // Drops the messages written during setup, so the tests' message checks see only their own.
  QvDDClearMessages();
}

QVCASAP2VariableDescription ModuleEndTest::MakeEntry(const char* name,
                                                     const std::vector<std::string>& components,
                                                     std::int32_t byte_order) {
  A2LModuleObjects& o = ModuleObjects();
  QVCASAP2VariableDescription entry;
  entry.name = name;
  QVCDDVariable variable;
  // EXPECT rather than ASSERT: a refused step is recorded, and the entry is still returned for the
  // test to go on with.
  EXPECT_EQ(variable.Create(name, o.variables.GetHandle(), 0), DD_OK);
  EXPECT_EQ(variable.SetByteOrder(byte_order), DD_OK);
  EXPECT_EQ(variable.AddComponents(), DD_OK);
  entry.variable = variable.GetHandle();
  // The "Components" child exists only after AddComponents, which is why it is looked up after
  // that call.
  entry.components = variable.GetChildByPath("Components", 1).GetHandle();
  for (const std::string& component : components) {
    DDStatus status = DD_OK;
    QVCDDVariable made = variable.AddComponent(component.c_str(), &status, 0);
    EXPECT_EQ(made.SetType(Typedefs().GetFloat64Dummy()), DD_OK);
    // AXIS_PTS_X is the only component whose handle the entry keeps separately.
    if (component == "AXIS_PTS_X") entry.axis_pts_x = made.GetHandle();
  }
  DDStatus status = DD_OK;
  // This has the same shape MakeMeasurement gives a measurement: a block named after the variable,
  // whose "Value" block variable refers to it.
  QVCDDBlock block = o.model_view.AddBlockObject(name, &status, 0);
  QVCDDBlockVariable value = block.AddBlockVariable("Value", &status, 0);
  EXPECT_EQ(value.SetVariableRef(entry.variable), DD_OK);
  entry.value_block = block.GetHandle();
  return entry;
}

std::unique_ptr<QVCASAP2RecordLayout> ModuleEndTest::MakeLayout(
    const char* name, const std::vector<std::string>& parts) {
  DDStatus status = DD_OK;
  QVCDDTypedef type = ModuleObjects().typedefs.AddTypedefObject(name, &status, 0);
  EXPECT_EQ(status, DD_OK);
  EXPECT_EQ(type.CreateComponents(), DD_OK);
  auto layout = std::make_unique<QVCASAP2RecordLayout>();
  EXPECT_TRUE(layout->SetName(name));
  layout->SetTypedefHandle(type.GetHandle());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    QVCDDTypedef part = type.AddComponent(parts[i].c_str(), &status, 0);
    // Base typedefs repeat every eight parts; for example, the ninth part (i = 8) gets base
    // typedef 0 again.
    EXPECT_EQ(part.SetType(Typedefs().GetBaseTypedef(int(i % 8))), DD_OK);
    // Positions count from 1, so the first part is at position 1.
    const std::int32_t position = std::int32_t(i + 1);
    for (const SlotName& slot : kSlots)
      if (parts[i] == slot.name) {
        // Only AXIS_PTS_X gets INDEX_INCR and address mode 2. Every other slot gets no index order
        // and address mode 1.
        const bool axis = slot.slot == A2LLayoutPart::kAxisPtsX;
        layout->SetPart(slot.slot, std::make_unique<QVCASAP2RecordLayoutComp>(
                                       2, position, axis ? "INDEX_INCR" : nullptr, axis ? 2 : 1));
      }
    // rfind at 0 is a starts-with test, so "RESERVED", "RESERVED__2" and the like are all appended
    // as reserved parts.
    if (parts[i].rfind("RESERVED", 0) == 0)
      layout->AppendReserved(std::make_unique<QVCASAP2RecordLayoutComp>(0, position, nullptr, 1));
  }
  return layout;
}

void ModuleEndTest::MakeMeasurement(const char* name, bool with_block) {
  A2LModuleObjects& o = ModuleObjects();
  QVCDDVariable variable;
  ASSERT_EQ(variable.Create(name, o.variables.GetHandle(), 0), DD_OK);
  // Leaving out the block gives a variable with no value block, which ResolveInputQuantities
  // reports as unknown.
  if (!with_block) return;
  DDStatus status = DD_OK;
  QVCDDBlock block = o.model_view.AddBlockObject(name, &status, 0);
  QVCDDBlockVariable value = block.AddBlockVariable("Value", &status, 0);
  ASSERT_EQ(value.SetVariableRef(variable.GetHandle()), DD_OK);
}

std::vector<std::string> ChildNames(DDHandle parent) {
  std::vector<std::string> names;
  const QVCDDObject object(parent);
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i) {
    char* name = nullptr;
    // A child whose name cannot be read is skipped, so the list can be shorter than the child
    // count.
    if (object.GetChildbyIdx(i).GetName(&name) == DD_OK) names.emplace_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}

DDHandle Child(DDHandle parent, const char* name) {
  return QVCDDObject(parent).GetChildByPath(name, 1).GetHandle();
}

// The signed read is tried first, then the unsigned one. An unsigned 4294967295 converts to -1 and
// so looks the same as an absent property.
std::int32_t Int32(DDHandle object, const char* property) {
  std::int32_t value = -1;
  if (QVCDDObject(object).ReadInt32ScalarFromDDK(property, &value) == DD_OK) return value;
  std::uint32_t unsigned_value = 0;
  if (QVCDDObject(object).ReadUInt32ScalarFromDDK(property, &unsigned_value) == DD_OK)
    return std::int32_t(unsigned_value);
  return -1;
}

}  // namespace axistest
