// The RECORD_LAYOUT callback of the typedefs handler and the structure
// typedef it makes for an accepted layout.
#include <cstring>

#include "Handlers/layout_slots.h"
#include "Handlers/module_objects.h"
#include "Handlers/typedefs.h"
#include "src/number_suffix.h"
#include "src/paint_pump.h"

using namespace qvddapi;

namespace {

constexpr char kLayoutDescription[] = "Type created from ASAP2 RECORD_LAYOUT";
constexpr std::int32_t kBaseTypeStructure = 12;
// Room for a RECORD_LAYOUT name and a number suffix.
constexpr std::size_t kTypedefNameSize = kAsap2NameSize + 16;

}  // namespace

int QVCASAP2Typedefs::OnRecordLayout(const Asap2RecordLayout* record) {
  PumpPaintMessages();
  if (record == nullptr) return 0;
  const char* name = record->name;
  A2LLayoutSlots slots;
  if (!ReviewRecordLayout(*record, message_stack_, &slots)) return 0;
  if (!CreateLayoutTypedef(name)) return 0;
  switch (BuildComponents(name, slots)) {
    case 3:
      DropTypedef(name, false);
      return 0;
    case 1:
      DropTypedef(name, true);
      return 0;
    case 2:
      message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefIncomplete, kLayoutTypedefText, name);
      break;
    default:
      break;
  }
  // Without its description no variable could find the typedef: remove it.
  if (!StoreLayout(name, slots, *record)) {
    (void)current_typedef_.Delete();
    message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefDeleted, kLayoutTypedefText, name);
  }
  current_typedef_.SetHandle(kDDNoHandle);
  return 0;
}

// A layout named like a base typedef gets the typedef name "<name>__1", so
// that it does not collide with the base typedef; lookups keep using the
// RECORD_LAYOUT name.
bool QVCASAP2Typedefs::CreateLayoutTypedef(const char* name) {
  char typedef_name[kTypedefNameSize];
  std::strncpy(typedef_name, name, sizeof typedef_name - 1);
  typedef_name[sizeof typedef_name - 1] = '\0';
  if (IsBaseTypedefName(name))
    (void)::AppendNumberSuffix(typedef_name, sizeof typedef_name, 1, kSuffixStyleUnderscore);
  QVCDDTypedef made;
  const DDStatus status = made.Create(typedef_name, ModuleObjects().typedefs.GetHandle(), 0);
  if (status == DD_ERR_NAME_TAKEN) {
    message_stack_.Append(DDMsgWarning, kMsgLayoutNameTaken, "RECORD_LAYOUT", name);
    return false;
  }
  if (status != DD_OK || current_typedef_.ConnectToDDObject(made.GetHandle()) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefNotMade, kLayoutTypedefText, name);
    return false;
  }
  const DDStatus base = current_typedef_.SetBaseTypeEnum(kBaseTypeStructure);
  const DDStatus others = current_typedef_.SetDescription(kLayoutDescription) |
                          current_typedef_.SetCreateTypedef(1) | current_typedef_.SetWidthToEmpty();
  if (base != DD_OK) {
    DropTypedef(name, true);
    return false;
  }
  if (others != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefIncomplete, kLayoutTypedefText, name);
  return true;
}

void QVCASAP2Typedefs::DropTypedef(const char* name, bool report) {
  if (report)
    message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefIncomplete, kLayoutTypedefText, name);
  (void)current_typedef_.Delete();
  current_typedef_.SetHandle(kDDNoHandle);
  if (report)
    message_stack_.Append(DDMsgWarning, kMsgLayoutTypedefDeleted, kLayoutTypedefText, name);
}
