// Loading the importer plug-ins and checking what they announce.
#include "importer_set.h"

#include <strings.h>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "win32_errors.h"

namespace qvdd_cli {

namespace {

// These are the string resource ids every importer library must carry; kInterfaceVersion is the
// only interface version Load accepts.
constexpr UINT kExtensionId = 57000;
constexpr UINT kInterfaceVersionId = 57010;
constexpr UINT kEntryNameId = 57100;
constexpr const char* kInterfaceVersion = "1.4";

// String resource `id` of `module`, "" when it has none.
std::string ResourceText(HMODULE module, UINT id) {
  // LoadStringA gives the number of characters copied. A text longer than the buffer comes back
  // cut to fit, and a missing resource gives 0, so the result is "".
  char buffer[256];
  const int length = LoadStringA(module, id, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

std::vector<std::string> DefaultImporterLibraries() { return {"a2limport.dll", "dbcimport.dll"}; }

// Only '/' separates parts, and only the last part is searched for a dot. So "dir/x.a2l" gives
// "a2l", "archive.d/file" gives "", and "name." gives "".
std::string FileExtension(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  return dot == std::string::npos ? std::string() : base.substr(dot + 1);
}

// Only the names are recorded here; nothing is loaded until ForExtension first walks the
// candidates.
ImporterSet::ImporterSet(std::vector<std::string> libraries) {
  for (std::string& library : libraries)
    candidates_.push_back({std::move(library), false, nullptr, {}, {}});
}

// Frees only the modules that did load. Copying is deleted, so each module handle is owned by
// exactly one set and freed once.
ImporterSet::~ImporterSet() {
  for (Candidate& candidate : candidates_)
    if (candidate.module) (void)FreeLibrary(candidate.module);
}

// `tried` is set first, so a library that fails is never loaded again. On any failure `problem`
// holds the reason, which keeps ForExtension from handing out the importer. The checks run in this
// order: resource 57000 present, version equal to kInterfaceVersion, entry name present and
// resolvable.
void ImporterSet::Load(Candidate* c) {
  c->tried = true;
  HMODULE module = LoadLibraryA(c->library.c_str());
  if (!module) {
    c->problem = c->library + " cannot be loaded (" + Win32ErrorText(GetLastError()) + ")";
    return;
  }
  c->module = module;
  Importer& imp = c->importer;
  imp.library = c->library;
  char path[4096];
  // If the module's file name cannot be read, `path` stays empty; this is not treated as a
  // problem.
  if (GetModuleFileNameA(module, path, sizeof path) > 0) imp.path = path;
  imp.extension = ResourceText(module, kExtensionId);
  const std::string version = ResourceText(module, kInterfaceVersionId);
  imp.entry_name = ResourceText(module, kEntryNameId);
  if (imp.extension.empty()) {
    c->problem = c->library + " is not an importer (no string resource 57000)";
  } else if (version != kInterfaceVersion) {
    c->problem = c->library + " has plug-in interface version \"" + version +
                 "\"; this host needs \"" + kInterfaceVersion + "\"";
  } else if (imp.entry_name.empty() || !(imp.entry = reinterpret_cast<ImportEntry>(
                                             GetProcAddress(module, imp.entry_name.c_str())))) {
    // `imp.entry` is assigned inside the condition above, so it is non-null only when
    // GetProcAddress succeeded.
    c->problem = c->library + " has no entry \"" + imp.entry_name + "\"";
  }
}

// Candidates are loaded lazily in list order, and the walk stops at the first case-insensitive
// extension match. Later libraries stay unloaded, and an earlier library wins over a later one
// with the same extension. A match that has a problem returns that problem rather than searching
// on. For example, with usable importers announcing "a2l" and "dbc", asking for "xyz" gives: no
// importer for ".xyz" files (importers found for: .a2l, .dbc).
const Importer* ImporterSet::ForExtension(const std::string& extension, std::string* error) {
  std::string known;
  std::string problems;
  for (Candidate& c : candidates_) {
    if (!c.tried) Load(&c);
    if (!c.importer.extension.empty() &&
        strcasecmp(c.importer.extension.c_str(), extension.c_str()) == 0) {
      if (c.problem.empty()) return &c.importer;
      *error = c.problem;
      return nullptr;
    }
    // A library that failed before its extension was read has an empty extension, so it can never
    // match and only adds to `problems`.
    if (c.problem.empty()) {
      known += (known.empty() ? "" : ", ") + ("." + c.importer.extension);
    } else {
      problems += "; " + c.problem;
    }
  }
  *error = "no importer for " + (extension.empty() ? std::string("files without an extension")
                                                   : "\"." + extension + "\" files");
  *error += known.empty() ? " (no importer found)" : " (importers found for: " + known + ")";
  *error += problems;
  return nullptr;
}

}  // namespace qvdd_cli
