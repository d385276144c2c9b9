/*
 * Handles the PROJECT begin and end and HEADER callbacks of an import. ProjectBegin makes the
 * application at the dictionary root under a free name, enters it first in RunState's roll-back
 * list, and writes the project properties and the imported file's info. A PROJECT met while that
 * application is still the list's front is treated as nested and makes nothing. HeaderBlock writes
 * the HEADER texts into ModuleObjects().application, so it depends on ProjectBegin having set that
 * member.
 */
#include "Handlers/project_header.h"

#include <string>
#include <vector>

#include "Handlers/module_objects.h"
#include "Handlers/project_messages.h"
#include "src/asap2_generic.h"
#include "src/file_version.h"
#include "src/find_child.h"
#include "src/number_suffix.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

constexpr std::size_t kNameSize = 256;
// Byte limit of the application description; the cut below keeps at most this many bytes.
constexpr std::size_t kDescriptionLimit = 511;
constexpr const char* kPluginFile = "a2limport.dll";

// The first of `base`, `base(#1)`, `base(#2)`, ... that no application has.
void FreeApplicationName(const char* base, char* out) {
  const QVCDDDataDict root(kDDRootHandle);
  QVCDDObject found;
  SetText(out, kNameSize, base);
  for (std::uint32_t n = 1; FindChildByName(root, out, found) != kDDNoHandle; ++n) {
    // The base is copied again before each suffix so suffixes never pile up: with `base` and
    // `base(#1)` both taken, the loop runs twice and leaves `base(#2)`.
    SetText(out, kNameSize, base);
    (void)AppendNumberSuffix(out, kNameSize, n, kSuffixStyleParenthesised);
  }
}

void WriteProjectProperties(QVCDDApplication& application, const Asap2Project& record) {
  (void)application.WriteString2DDK("ProjectName", record.name);
  (void)application.WriteString2DDK("ProjectDescription", record.long_identifier);
  // "PROJECT <name> '<long identifier>'", at most 511 bytes, cut between
  // characters.
  std::string description =
      std::string("PROJECT ") + record.name + " '" + record.long_identifier + "'";
  if (description.size() > kDescriptionLimit) {
    // Steps back while the byte at `cut` is a UTF-8 continuation byte (10xxxxxx), so no character
    // is split. For example, a two-byte character in bytes 510 and 511 moves the cut to 510 and
    // keeps 510 bytes.
    std::size_t cut = kDescriptionLimit;
    while (cut > 0 && (static_cast<unsigned char>(description[cut]) & 0xC0) == 0x80) --cut;
    description.resize(cut);
  }
  (void)application.SetApplicationInfoDescription(description.c_str());
  (void)application.SetApplicationInfoCreatorName("A2L");
  char version[kFileVersionSize] = "";
  (void)GetFileVersion(kPluginFile, version);
  (void)application.SetApplicationInfoCreatorVersion(version);
}

void WriteImportedFile(QVCDDApplication& application) {
  const QVCASAP2Project& project = ProjectRecord();
  DDStatus status = DD_OK;
  QVCDDFileInfo file = application.AddImportedFile(&status);
  (void)file.SetFileDate(project.file_date);
  (void)file.SetCreatedBy("A2L");
  (void)file.SetFileName(project.file_path);
  (void)file.SetFileType(5);
}

// True when this import has made its application already (it is the first
// entry of the roll-back list, emptied at the start of every import).
bool IsNestedProject(const A2LModuleObjects& objects) {
  const std::vector<DDHandle>& made = RunState().roll_back_list;
  return !made.empty() && objects.application.IsValid() &&
         made.front() == objects.application.GetHandle();
}

}  // namespace

int ProjectBegin(const Asap2Project& record) {
  A2LRunState& state = RunState();
  QVCASAP2Project& project = ProjectRecord();
  A2LModuleObjects& objects = ModuleObjects();
  // A nested PROJECT neither writes this record's properties nor changes project_name, so its
  // message names the outer file.
  if (IsNestedProject(objects)) {
    // A whole A2L file included inside PROJECT: its MODULEs belong to the
    // application of this import, which stays the only one.
    PluginMessageStack().Append(DDMsgInfo, kMsgBlockBegin, "ASAP2 PROJECT", project.project_name);
    return 0;
  }
  // Drops any handles left from an earlier import before a new application is made.
  objects.ForgetAll();
  // The application is named after the file name; record.name is only stored as "ProjectName".
  SetText(project.project_name, project.file_name);
  PluginMessageStack().Append(DDMsgInfo, kMsgBlockBegin, "ASAP2 PROJECT", project.project_name);
  char name[kNameSize];
  // Never reuses an existing application's name, so an earlier import is left untouched.
  FreeApplicationName(project.project_name, name);
  DDStatus status = DD_OK;
  objects.application = QVCDDDataDict(kDDRootHandle).AddApplication(name, &status, 0);
  if (status != DD_OK || !objects.application.IsValid()) {
    // Leaves the member invalid, so IsNestedProject and later writers never see a half-made
    // application.
    objects.application.SetHandle(kDDNoHandle);
    PluginMessageStack().Append(DDMsgError, kMsgApplicationNotCreated, project.project_name);
    state.failure = true;
    return 1;
  }
  // Entered at once, so that nothing made below it outlives a failed run.
  state.roll_back_list.push_back(objects.application.GetHandle());
  WriteProjectProperties(objects.application, record);
  WriteImportedFile(objects.application);
  return 0;
}

int ProjectEnd() {
  // project_name is the outer file's name, also at the end of a nested PROJECT.
  PluginMessageStack().Append(DDMsgInfo, kMsgBlockEnd, "ASAP2 PROJECT",
                              ProjectRecord().project_name);
  return 0;
}

int HeaderBlock(const Asap2Header& record) {
  QVCDDApplication& application = ModuleObjects().application;
  // The write results are OR-ed into one status, so a single "HEADER" warning covers all of them.
  // Version and project number are written only when present.
  DDStatus status = application.WriteString2DDK("HeaderDescription", record.comment);
  if (record.version != nullptr)
    status |= application.WriteString2DDK("HeaderVersion", record.version);
  if (record.project_no != nullptr)
    status |= application.WriteString2DDK("HeaderProjectNumber", record.project_no);
  if (status != DD_OK) PluginMessageStack().Append(DDMsgWarning, kMsgBlockNotStored, "HEADER");
  // Records the parser's current line as the line of the last block handled.
  RunState().last_block_line = RunState().current_line;
  return 0;
}
