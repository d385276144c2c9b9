#include "src/import_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qvddapi/qvddapi.h"
#include "qvwin32/system.h"
#include "src/callback_registration.h"
#include "src/diagnostic_callbacks.h"
#include "src/file_location.h"
#include "src/global_properties.h"
#include "src/handler_instances.h"
#include "src/parameters.h"
#include "src/parser_library.h"
#include "src/project_record.h"
#include "src/roll_back.h"
#include "src/run_state.h"
#include "src/tolerance_settings.h"

using namespace qvddapi;

namespace {

enum : std::uint16_t {
  kBadParameters = 8400,
  kParseException = 8402,
  kContainerMissing = 8403,
  kParserMissing = 8408,
  kFileMissing = 8412,
  kCapacityReached = 8415,
  kPathUnusable = 8418,
  kImported = 8590,
  kParseStart = 8591,
  kParsingTime = 8594,
  kImportedAtCapacity = 8596,
  kRollBackFailed = 8597,
  kImportFailed = 8599,
};

constexpr std::size_t kAmlDirectoryLength = 2048;
constexpr std::size_t kTimeTextSize = 256;
constexpr char kAmlSubdirectory[] = "/Qvdd/A2L/AML";

// Releases the parser library however the run ends.
class LibraryGuard {
 public:
  explicit LibraryGuard(A2LParserLibrary* library) : library_(library) {}
  ~LibraryGuard() {
    SetCurrentParserLibrary(nullptr);
    ReleaseParserLibrary(library_);
  }
  LibraryGuard(const LibraryGuard&) = delete;
  LibraryGuard& operator=(const LibraryGuard&) = delete;

 private:
  A2LParserLibrary* library_;
};

QVCDDMsgStack& Stack() { return PluginMessageStack(); }

// Appends an error message and sets the failure flag; returns 0 (the result
// of a failed Import).
int Fail(std::uint16_t number, const char* text = nullptr) {
  Stack().Append(DDMsgError, number, text);
  RunState().failure = true;
  return 0;
}

// Step 1: the dictionary's LANG selects the message language.
void ReadLanguage() {
  A2LRunState& state = RunState();
  char* value = nullptr;
  std::uint32_t size = 4;
  if (QVCDDDataDictionary::GetEnvVar("LANG", &value, &size) != DD_OK) value = nullptr;
  SetText(state.lang, value);
  state.language = std::strcmp(state.lang, "GER") == 0 ? kLanguageGerman : kLanguageEnglish;
  DDAPIHeapFree(value);
}

// Step 3: the state that every run starts from.
void ResetRunState(LARGE_INTEGER* frequency, LARGE_INTEGER* start) {
  A2LRunState& state = RunState();
  state.capacity = false;
  state.parser_error = false;
  state.project_seen = false;
  state.saved_error_text.clear();
  state.saved_error_line.clear();
  state.SetCurrentLine(0);
  state.last_block_line = 0;
  state.include_list.clear();
  state.roll_back_list.clear();
  ProjectRecord().Clear();
  ClearAllModuleData();
  (void)QueryPerformanceFrequency(frequency);
  (void)QueryPerformanceCounter(start);
}

// Step 4: every handler appends to the plug-in's message stack.
void ShareMessageStack() {
  QVCASAP2Generic* const* handlers = AllHandlers();
  for (int i = 0; i < kHandlerCount; ++i) handlers[i]->SetMessageStack(Stack());
}

// Step 5: the root's "Subsystems" container. Returns false after 8403.
bool EnsureSubsystems() {
  QVCDDDataDict root(kDDRootHandle);
  if (root.GetChildByPath("Subsystems", 1).IsValid()) return true;
  if (root.CreateSubsystems() == DD_OK) return true;
  Fail(kContainerMissing, "Subsystems");
  return false;
}

// Step 9: the AML directory below QUORVEL_ROOT; empty when it is not set.
std::string AmlDirectory() {
  const char* root = std::getenv("QUORVEL_ROOT");
  if (root == nullptr || root[0] == '\0') return {};
  std::string directory = std::string(root) + kAmlSubdirectory;
  if (directory.size() > kAmlDirectoryLength) directory.resize(kAmlDirectoryLength);
  return directory;
}

// Step 12: registration, settings and parse inside a catch-all. Returns the
// parser's result (1 after an exception).
int Parse(const A2LParserLibrary& library, const A2LFileLocation& file, const std::string& aml) {
  int result = 1;
  try {
    RegisterCallbacks(library);
    if (library.set_message_language != nullptr) library.set_message_language(RunState().language);
    ApplyToleranceSettings(library, Stack());
    SetImportGlobalProperties(kGlobalPropertiesImporting);
    const Asap2ParseOptions options = {file.directory.c_str(), aml.empty() ? nullptr : aml.c_str(),
                                       0};
    result = library.parse(file.path.c_str(), 1, &options);
    SetImportGlobalProperties(kGlobalPropertiesDone);
  } catch (...) {
    SetImportGlobalProperties(kGlobalPropertiesDone);
    Stack().Append(DDMsgError, kParseException);
    result = 1;
    RunState().failure = true;
  }
  return result;
}

// Step 14: a failed run removes what it made and says so.
int FinishFailed(const A2LFileLocation& file) {
  A2LRunState& state = RunState();
  if (!RollBack()) Stack().Append(DDMsgWarning, kRollBackFailed, file.name.c_str());
  if (state.failure) {
    Stack().Append(DDMsgError, kImportFailed);
    if (state.capacity)
      Stack().Append(DDMsgError, kCapacityReached, state.saved_error_text.c_str(),
                     state.saved_error_line.c_str());
  }
  return 0;
}

// A file the parser read without error but that held no PROJECT (only
// ASAP2_VERSION, or blocks outside any PROJECT such as an include target
// opened on its own) made nothing: it is reported as the parser reports a
// file without any A2L block, so the import fails instead of succeeding with
// nothing.
void ReportNoProject(const A2LFileLocation& file) {
  const char* text = RunState().language == kLanguageGerman
                         ? "keine A2L-Datei: kein PROJECT gefunden"
                         : "not an A2L file: no PROJECT found";
  (void)OnErrorDetailed(0, file.path.c_str(), RunState().current_line, "", text);
}

// Step 15: success message and parsing time.
int FinishImported(const A2LFileLocation& file, const LARGE_INTEGER& frequency,
                   const LARGE_INTEGER& start) {
  const long full = Stack().Append(DDMsgInfo, kImported, file.path.c_str());
  LARGE_INTEGER end;
  (void)QueryPerformanceCounter(&end);
  const double seconds = frequency.QuadPart > 0
                             ? double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart)
                             : 0.0;
  char text[kTimeTextSize];
  std::snprintf(text, sizeof text, "Approximate parsing time: %f", seconds);
  Stack().Append(DDMsgDetail, kParsingTime, text);
  if (full == kDDMsgStackFull) Stack().Append(DDMsgWarning, kImportedAtCapacity, file.path.c_str());
  return 1;
}

// Steps 3 to 15, with the parser library loaded.
int RunLoaded(const A2LParserLibrary& library, int count, const QVPluginParameter* parameters) {
  A2LRunState& state = RunState();
  LARGE_INTEGER frequency, start;
  ResetRunState(&frequency, &start);
  ShareMessageStack();
  if (!EnsureSubsystems()) return 0;

  state.mode = 1;
  state.failure = false;
  A2LImportParameters values;
  if (ReadImportParameters(count, parameters, &values) != A2LParameterResult::kOk)
    return Fail(kBadParameters);
  state.mode = values.mode;

  A2LFileLocation file;
  if (!LocateA2LFile(values.file, &file)) return Fail(kPathUnusable, values.file.c_str());
  if (GetFileAttributesA(file.path.c_str()) == INVALID_FILE_ATTRIBUTES)
    return Fail(kFileMissing, file.path.c_str());
  const std::string aml = AmlDirectory();

  QVCASAP2Project& project = ProjectRecord();
  SetText(project.file_name, file.name.c_str());
  SetText(project.file_path, file.path.c_str());
  SetText(project.file_date, file.date.c_str());
  Stack().Append(DDMsgDetail, kParseStart, file.path.c_str());

  const int result = Parse(library, file, aml);
  library.cleanup();
  if (result == 0 && !state.parser_error && !state.project_seen) ReportNoProject(file);
  if (result != 0 || state.parser_error) return FinishFailed(file);
  return FinishImported(file, frequency, start);
}

}  // namespace

int RunImport(int count, const QVPluginParameter* parameters) {
  ReadLanguage();
  A2LParserLibrary library;
  if (!LoadParserLibrary(&library)) return Fail(kParserMissing, kParserLibraryName);
  LibraryGuard guard(&library);
  if (library.parse == nullptr || library.cleanup == nullptr) return 0;
  SetCurrentParserLibrary(&library);
  const int result = RunLoaded(library, count, parameters);
  ClearAllModuleData();
  return result;
}
