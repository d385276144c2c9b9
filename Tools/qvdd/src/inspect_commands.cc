// tree, show, stats, messages and ifdata.
#include "inspect_commands.h"

#include <vector>

#include "dictionary_view.h"
#include "exit_codes.h"
#include "ifdata/ifdata_dump.h"
#include "ifdataaccess/ifdata_ccp_access.h"
#include "ifdataaccess/ifdata_nux_access.h"
#include "import_outcome.h"
#include "object_json.h"
#include "object_path.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddview.h"
#include "qvwin32/com_error.h"
#include "qvwin32/com_ptr.h"
#include "qvwin32/text.h"
#include "terminal.h"
#include "text_format.h"

namespace qvdd_cli {

namespace {

// Writes "qvdd: error: TEXT" to `err`, with "error:" in red when colour is wanted there. It
// returns `code` unchanged so callers can return its result directly.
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
  // The PATH is parsed before the dictionary is opened, so a malformed PATH yields kExitUsage
  // without touching the file.
  if (!ParseObjectPath(options.path, &names, &error))
    return Fail(err, "bad PATH \"" + options.path + "\": " + error, kExitUsage);
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  *handle = ResolveObject(names, &error);
  // The dictionary is closed on this failure only. On success it stays open, and the caller must
  // close it, through Print or ReadAndPrint's failure branch.
  if (*handle == qvddapi::kDDNoHandle) {
    qvddapi::QvDDClose();
    return Fail(err, error, kExitFailed);
  }
  return kExitOk;
}

// Closes the dictionary after writing, so each command's successful end also closes it. Use it
// once per open.
int Print(std::FILE* out, const std::string& text) {
  std::fputs(text.c_str(), out);
  qvddapi::QvDDClose();
  return kExitOk;
}

}  // namespace

int RunTreeCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  qvddapi::DDHandle handle;
  // OpenAt returns kExitOk, which is 0, on success, so any non-zero value is the failure code to
  // return.
  if (int code = OpenAt(options, err, &handle)) return code;
  if (options.json)
    return Print(out, JsonText(ObjectJson(handle, options.depth, options.properties), true) + "\n");
  return Print(out, TreeText(handle, options.depth, options.properties, Style(ColourWanted(out))));
}

int RunShowCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  qvddapi::DDHandle handle;
  if (int code = OpenAt(options, err, &handle)) return code;
  // Depth 0 lists the children by name only, and properties are always included.
  if (options.json) return Print(out, JsonText(ObjectJson(handle, 0, true), true) + "\n");
  return Print(out, ShowText(handle, Style(ColourWanted(out))));
}

int RunStatsCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  // Counts the whole dictionary, so no PATH is parsed or resolved.
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  const KindCounts counts = qvddapi::QvDDCountsByKind();
  if (options.json) return Print(out, JsonText(CountsJson(counts), true) + "\n");
  return Print(out, CountsTable(counts, Style(ColourWanted(out))));
}

int RunMessagesCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  std::string error;
  if (!OpenDictionaryToRead(options.dictionary, &error)) return Fail(err, error, kExitFailed);
  // Starting at index 0 lists every message on the dictionary's stack, with texts in the
  // dictionary's current language.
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

namespace {

// What one read of an IF_DATA reader gave.
struct IfDataRead {
  // Holds ReadParameters' return value; it stays 0 when the object could not be reached or a COM
  // error was thrown.
  long result = 0;
  std::string com_error;  // set when a COM error left the reader
};

// Creates `reader` and reads the IF_DATA of `handle` with it.
template <class Reader>
IfDataRead ReadIfData(qvddapi::DDHandle handle, Reader& reader) {
  // If the object cannot be reached through the variable-description view, the reader is neither
  // created nor used. Create's result is ignored, and a QvComError from the read is kept as text
  // instead of propagating.
  IfDataRead read;
  QvComPtr<IUnknown> object;
  if (qvddapi::QvDDGetVarDescObject(handle, object.Put()) != qvddapi::DD_OK) {
    read.com_error = "the object cannot be reached through the variable-description view";
    return read;
  }
  (void)reader.Create();
  try {
    read.result = reader.ReadParameters(object.Get());
  } catch (const QvComError& e) {
    read.com_error = e.what();
  }
  return read;
}

nlohmann::json ReportJson(const QVCMessageModuleBase& reader, const QvErrReport& report,
                          QvErrLanguage language) {
  // Absent texts become JSON null rather than "", matching the text1/text2 form of MessageJson.
  auto text = [](bool has, const std::wstring& t) {
    return has ? nlohmann::json(QvNarrow(t)) : nlohmann::json(nullptr);
  };
  return {{"number", report.number},
          {"text1", text(report.has_text1, report.text1)},
          {"text2", text(report.has_text2, report.text2)},
          {"text", QvNarrow(reader.FormatReport(report, language))}};
}

// Why the read gave no model, for the user; empty when it did.
std::string IfDataFailure(const IfDataRead& read, const std::string& kind, const char* name) {
  // A COM error wins over the result. kSegmentWithout is tested before the general negative case
  // so that it gets its own wording; zero or positive results count as success.
  if (!read.com_error.empty()) return "reading the IF_DATA failed: " + read.com_error;
  if (read.result == QVCIFDataAccessHelper::kSegmentWithout)
    return std::string("the memory segment holds no ") + name + " IF_DATA";
  if (read.result < 0) return "the " + kind + "'s " + name + " IF_DATA cannot be read";
  return "";
}

// Reads the IF_DATA `name` of the object at `handle` with `reader` and
// prints the model as text or JSON, with the reader's reports; the exit code.
template <class Reader>
int ReadAndPrint(const InspectOptions& options, qvddapi::DDHandle handle, Reader& reader,
                 const char* name, std::FILE* out, std::FILE* err) {
  // The model is dumped even when the read failed, but it is printed only when `failure` is empty.
  // The dump's own result is ignored.
  const IfDataRead read = ReadIfData(handle, reader);
  std::string model;
  (void)QVDumpIFData(reader, model);
  const std::string kind = ObjectKindName(handle);
  // Any dictionary language other than German gives English report texts.
  const QvErrLanguage language = qvddapi::QvDDCurrentLanguage() == qvddapi::QvDDLanguage::German
                                     ? QvErrLanguage::German
                                     : QvErrLanguage::English;
  const std::string failure = IfDataFailure(read, kind, name);
  if (options.json) {
    nlohmann::json reports = nlohmann::json::array();
    for (const QvErrReport& r : reader.GetReports())
      reports.push_back(ReportJson(reader, r, language));
    nlohmann::json doc = {
        {"path", FormatObjectPath(ObjectNames(handle))},
        {"kind", kind},
        {"ifdata", name},
        {"result", read.result},
        {"error", failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(failure)},
        {"reports", reports},
        {"model", failure.empty() ? nlohmann::json(model) : nullptr}};
    (void)Print(out, JsonText(doc, true) + "\n");
    // Print has already closed the dictionary, so the JSON document is printed even on failure,
    // and only the exit code reports it.
    return failure.empty() ? kExitOk : kExitFailed;
  }
  // In text mode the reports go to `err` before the model or the error line.
  for (const QvErrReport& r : reader.GetReports())
    std::fprintf(err, "qvdd: %s\n", QvNarrow(reader.FormatReport(r, language)).c_str());
  if (!failure.empty()) {
    // Fail does not close the dictionary, so it is closed here before returning.
    qvddapi::QvDDClose();
    return Fail(err, failure, kExitFailed);
  }
  return Print(out, model);
}

}  // namespace

int RunIfDataCommand(const InspectOptions& options, std::FILE* out, std::FILE* err) {
  qvddapi::DDHandle handle;
  if (int code = OpenAt(options, err, &handle)) return code;
  // nux is -1 unless main set it from --nux, so the default path reads ASAP1B_CCP.
  if (options.nux == 0 || options.nux == 1) {
    QVCIFDataNUXAccess reader(options.nux);
    // The IF_DATA name shown to the user is whatever device name the NUX reader reports for the
    // chosen device.
    return ReadAndPrint(options, handle, reader, reader.GetCurrentDeviceName(), out, err);
  }
  QVCIFDataCCPAccess reader;
  return ReadAndPrint(options, handle, reader, "ASAP1B_CCP", out, err);
}

}  // namespace qvdd_cli
