// tree, show, stats and messages.
#include "inspect_commands.h"

#include <vector>

#include "dictionary_view.h"
#include "exit_codes.h"
#include "import_outcome.h"
#include "object_json.h"
#include "object_path.h"
#include "qvddapi/qvddhost.h"
#include "terminal.h"
#include "text_format.h"

namespace qvdd_cli {

namespace {

int Fail(std::FILE* err, const std::string& text, int code) {
  std::fprintf(err, "qvdd: %s %s\n", Style(ColourWanted(err)).Paint("error:", sgr::kRed).c_str(),
               text.c_str());
  return code;
}

// Opens the dictionary and finds the object of options.path; the exit code
// of the failure, or 0 with *handle set.
int OpenAt(const InspectOptions& options, std::FILE* err, qvddapi::DDHandle* handle) {
  std::vector<std::string> names;
  std::string error;
  if (!ParseObjectPath(options.path, &names, &error))
    return Fail(err, "bad PATH \"" + options.path + "\": " + error, kExitUsage);
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  *handle = ResolveObject(names, &error);
  if (*handle == qvddapi::kDDNoHandle) {
    qvddapi::QvDDClose();
    return Fail(err, error, kExitFailed);
  }
  return kExitOk;
}

int Print(std::FILE* out, const std::string& text) {
  std::fputs(text.c_str(), out);
  qvddapi::QvDDClose();
  return kExitOk;
}

}  // namespace

int RunTreeCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  qvddapi::DDHandle handle;
  if (int code = OpenAt(options, err, &handle)) return code;
  if (options.json)
    return Print(out, JsonText(ObjectJson(handle, options.depth, options.properties), true) + "\n");
  return Print(out, TreeText(handle, options.depth, options.properties, Style(ColourWanted(out))));
}

int RunShowCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  qvddapi::DDHandle handle;
  if (int code = OpenAt(options, err, &handle)) return code;
  if (options.json) return Print(out, JsonText(ObjectJson(handle, 0, true), true) + "\n");
  return Print(out, ShowText(handle, Style(ColourWanted(out))));
}

int RunStatsCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  const KindCounts counts = qvddapi::QvDDCountsByKind();
  if (options.json) return Print(out, JsonText(CountsJson(counts), true) + "\n");
  return Print(out, CountsTable(counts, Style(ColourWanted(out))));
}

int RunMessagesCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  const std::vector<RunMessage> messages = MessagesFrom(0, qvddapi::QvDDCurrentLanguage());
  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const RunMessage& m : messages) list.push_back(MessageJson(m));
    return Print(out, JsonText(list, true) + "\n");
  }
  const Style style(ColourWanted(out));
  std::string text;
  for (const RunMessage& m : messages) text += MessageLine(m, style) + "\n";
  return Print(out, text);
}

}  // namespace qvdd_cli
