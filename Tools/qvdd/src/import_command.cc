// The import command.
#include "import_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "exit_codes.h"
#include "import_outcome.h"
#include "importer_set.h"
#include "message_lines.h"
#include "object_json.h"
#include "plugin_parameters.h"
#include "progress_line.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhostfast.h"
#include "qvddapi/qvddhost.h"
#include "terminal.h"
#include "text_format.h"

namespace qvdd_cli {

namespace {

// Room for the name of the application an importer creates (longest name
// the dictionary accepts, and its zero).
constexpr std::uint32_t kApplicationNameSize = qvddapi::kDDMaxNameLength + 1;

// Why `file` cannot be imported at all, "" when it can be read.
std::string FileProblem(const std::string& file) {
  // The checks run in order (exists, not a folder, readable), and the first one that fails gives
  // the reason.
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return std::string("cannot open it: ") + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  if (access(file.c_str(), R_OK) != 0)
    return std::string("cannot read it: ") + std::strerror(errno);
  return {};
}

// The dictionary's LANG while the command runs, put back afterwards so the
// file keeps its own setting.
class LanguageOverride {
 public:
  // An empty language means no override, and the destructor then does nothing.
  explicit LanguageOverride(const std::string& language) : active_(!language.empty()) {
    if (!active_) return;
    char* value = nullptr;
    std::uint32_t size = 0;
    // The previous value is kept only when it was read and is not null; the API text is freed
    // either way.
    if (qvddapi::QVCDDDataDictionary::GetEnvVar("LANG", &value, &size) == qvddapi::DD_OK && value)
      previous_ = std::string(value);
    qvddapi::DDAPIHeapFree(value);
    (void)qvddapi::QvDDSetEnvVar("LANG", language.c_str());
  }
  ~LanguageOverride() {
    // Puts back the value saved before, or passes nullptr when there was none.
    if (active_) (void)qvddapi::QvDDSetEnvVar("LANG", previous_ ? previous_->c_str() : nullptr);
  }
  // Copying is disabled so that the value is put back only once.
  LanguageOverride(const LanguageOverride&) = delete;
  LanguageOverride& operator=(const LanguageOverride&) = delete;

 private:
  bool active_;
  std::optional<std::string> previous_;
};

class ImportRun {
 public:
  ImportRun(const ImportOptions& options, std::FILE* out, std::FILE* err)
      : options_(options),
        out_(out),
        err_(err),
        style_(ColourWanted(out)),
        err_style_(ColourWanted(err)),
        language_(qvddapi::QvDDCurrentLanguage()) {}

  // Imports one file and reports it; true when it was imported.
  bool ImportFile(const std::string& file) {
    ImportOutcome outcome;
    outcome.file = file;
    std::string problem = FileProblem(file);
    const Importer* importer = nullptr;
    // The extension lookup may also fill in `problem` when no importer fits.
    if (problem.empty()) importer = importers_.ForExtension(FileExtension(file), &problem);
    if (!importer) {
      HostFailure(&outcome, problem);
    } else {
      Call(*importer, &outcome);
    }
    // Reported in every case; whether the importer ran decides how much is printed in text mode.
    Report(outcome, importer != nullptr);
    return outcome.imported();
  }

 private:
  void HostFailure(ImportOutcome* outcome, const std::string& problem) {
    std::fprintf(err_, "qvdd: %s %s: %s\n", err_style_.Paint("error:", sgr::kRed).c_str(),
                 outcome->file.c_str(), problem.c_str());
    // Scripts reading JSON see the reason as a message of number 0.
    qvddapi::QvDDMessage entry{qvddapi::DDMsgError, 0, true, false, outcome->file, {}};
    outcome->messages.push_back({entry, outcome->file + ": " + problem});
  }

  void Call(const Importer& importer, ImportOutcome* outcome) {
    // The file name goes as UTF-16 or as narrow text depending on the options, and "mode" is added
    // only when it was given.
    PluginParameters parameters;
    if (options_.utf16)
      parameters.AddText16("file", outcome->file);
    else
      parameters.AddText("file", outcome->file);
    if (options_.mode) parameters.AddNumber("mode", *options_.mode);
    // The importer may write its application's name into this buffer; the pointer stays valid only
    // while `parameters` lives.
    const char* application = parameters.AddOutputBuffer("ApplicationName", kApplicationNameSize);
    if (options_.verbosity == Verbosity::Verbose && !options_.json)
      std::fprintf(out_, "using %s (%s), entry %s\n", importer.library.c_str(),
                   importer.path.c_str(), importer.entry_name.c_str());

    // Counts and the message index are taken before the call, so that only the objects and
    // messages added by this file are credited to it.
    const KindCounts before = qvddapi::QvDDCountsByKind();
    const std::uint32_t first_message = qvddapi::QvDDMessageCount();
    const auto start = std::chrono::steady_clock::now();
    {
      const bool show = options_.verbosity != Verbosity::Quiet && IsTerminal(err_);
      ProgressLine progress(err_, outcome->file, show, qvddapi::QvDDObjectCount());
      outcome->result = importer.entry(parameters.count(), parameters.data());
    }
    outcome->seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome->messages = MessagesFrom(first_message, language_);
    outcome->created = CountsGrowth(before, qvddapi::QvDDCountsByKind());
    // application[0] is nonzero only when the importer wrote a name.
    if (options_.verbosity == Verbosity::Verbose && !options_.json && application[0])
      std::fprintf(out_, "application: %s\n", application);
  }

  // Prints the outcome; `called`: the importer ran (else the reason is on
  // the error stream already).
  void Report(const ImportOutcome& outcome, bool called) {
    // JSON is printed for every file, including one that never reached an importer.
    if (options_.json) {
      std::fprintf(out_, "%s\n", JsonText(ImportJson(outcome), false).c_str());
      return;
    }
    if (!called) return;
    std::fputs(MessageLines(outcome.messages, options_.verbosity == Verbosity::Verbose,
                            options_.verbosity == Verbosity::Quiet, style_)
                   .c_str(),
               out_);
    if (options_.verbosity != Verbosity::Quiet)
      std::fputs(ImportSummary(outcome, style_).c_str(), out_);
  }

  const ImportOptions& options_;
  std::FILE* out_;
  std::FILE* err_;
  Style style_;
  Style err_style_;
  qvddapi::QvDDLanguage language_;
  ImporterSet importers_;
};

// Told once when another program holds the dictionary and the import waits.
struct WaitNotice {
  const ImportOptions* options;
  std::FILE* err;
  // The waiting callback of OpenDictionaryToImport, with `self` being the WaitNotice; it prints
  // nothing when quiet, and flushes so the text shows while the wait goes on.
  static void Print(void* self) {
    auto* n = static_cast<WaitNotice*>(self);
    if (n->options->verbosity == Verbosity::Quiet) return;
    std::fprintf(n->err, "qvdd: waiting for %s: another import holds it (up to %d s)\n",
                 n->options->dictionary.c_str(), n->options->wait_seconds);
    std::fflush(n->err);
  }
};

}  // namespace

// The command ends the process: the dictionary's memory is left to the exit
// (QvDDCloseForExit) rather than freed object by object.
int RunImportCommand(const ImportOptions& options, std::FILE* out, std::FILE* err) {
  const Style err_style(ColourWanted(err));
  std::string error;
  // The notice lives on the stack for the whole open call that may use it.
  WaitNotice notice{&options, err};
  if (!OpenDictionaryToImport(options.dictionary, options.wait_seconds, &WaitNotice::Print, &notice,
                              &error)) {
    std::fprintf(err, "qvdd: %s %s\n", err_style.Paint("error:", sgr::kRed).c_str(), error.c_str());
    return kExitFailed;
  }
  // The dictionary keeps the messages of its last import.
  qvddapi::QvDDClearMessages();
  bool all_imported = true;
  {
    LanguageOverride language(options.language);
    ImportRun run(options, out, err);
    for (const std::string& file : options.files)
      all_imported = run.ImportFile(file) && all_imported;
  }
  if (!all_imported) {
    // After any failed file nothing is saved, so the dictionary file stays as it was; the text
    // depends on whether more than one file was named.
    qvddapi::QvDDCloseForExit();
    std::fprintf(err, "qvdd: the dictionary %s was not changed: %s\n", options.dictionary.c_str(),
                 options.files.size() > 1 ? "a file was not imported" : "the import failed");
    return kExitFailed;
  }
  if (!SaveDictionary(options.dictionary, &error)) {
    qvddapi::QvDDCloseForExit();
    std::fprintf(err, "qvdd: %s %s\n", err_style.Paint("error:", sgr::kRed).c_str(), error.c_str());
    return kExitFailed;
  }
  if (!options.json && options.verbosity != Verbosity::Quiet) {
    std::fprintf(out, "saved %s", options.dictionary.c_str());
    if (options.verbosity == Verbosity::Verbose) {
      // The save statistics are printed only in verbose mode.
      const qvddapi::QvDDSaveStats stats = qvddapi::QvDDLastSaveStats();
      std::fprintf(out, " (%llu objects, %llu properties, %llu messages written)",
                   static_cast<unsigned long long>(stats.objects_written),
                   static_cast<unsigned long long>(stats.properties_written),
                   static_cast<unsigned long long>(stats.messages_written));
    }
    std::fputc('\n', out);
  }
  // Every path after a successful open ends with this call, whether it saved or not.
  qvddapi::QvDDCloseForExit();
  return kExitOk;
}

}  // namespace qvdd_cli
