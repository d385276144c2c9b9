/*
 * Loads the parser library by name and resolves its exports into an A2LParserLibrary. It also
 * keeps a pointer to the library of the running import and a test override of the library name.
 * LoadParserLibrary and ReleaseParserLibrary are used as a pair. SetCurrentParserLibrary only
 * stores the pointer, so the struct must stay alive while it is current.
 */
#include "src/parser_library.h"

#include <string>

#include "qvwin32/loader.h"

namespace {

std::string g_name_for_test;
const A2LParserLibrary* g_current = nullptr;

// GetProcAddress yields null for a missing export, so each member ends up either valid or null.
template <typename Function>
void Find(HMODULE module, const char* name, Function* out) {
  *out = reinterpret_cast<Function>(GetProcAddress(module, name));
}

}  // namespace

bool LoadParserLibrary(A2LParserLibrary* library) {
  *library = A2LParserLibrary();
  HMODULE module = LoadLibraryA(ParserLibraryName());
  if (module == nullptr) return false;
  library->module = module;
  Find(module, "asap2_parse", &library->parse);
  Find(module, "asap2_cleanup", &library->cleanup);
  Find(module, "set_message_language", &library->set_message_language);
  Find(module, "allow_special_syntax", &library->allow_special_syntax);
  Find(module, "allow_special_chars_in_idents", &library->allow_special_chars_in_idents);
  Find(module, "create_blob_for_if_data", &library->create_blob_for_if_data);
  Find(module, "get_aml_tree", &library->get_aml_tree);
  Find(module, "asap2_source_text", &library->source_text);
  Find(module, "create_blob_for_all_if_data", &library->create_blob_for_all_if_data);
  Find(module, "set_cb_asap2_version", &library->set_cb_asap2_version);
// Expands once per registration, using the registration name both as the export name and as the
// member.
#define A2L_FIND_REGISTRATION(function, type) Find(module, #function, &library->function);
  A2L_CALLBACK_REGISTRATIONS(A2L_FIND_REGISTRATION)
#undef A2L_FIND_REGISTRATION
  return true;
}

void ReleaseParserLibrary(A2LParserLibrary* library) {
  // The struct is cleared after freeing and module becomes null, so a second call frees nothing.
  if (library->module != nullptr) (void)FreeLibrary(library->module);
  *library = A2LParserLibrary();
}

const A2LParserLibrary* CurrentParserLibrary() { return g_current; }
void SetCurrentParserLibrary(const A2LParserLibrary* library) { g_current = library; }

void SetParserLibraryNameForTest(const char* name) {
  // Null is stored as an empty text, which ParserLibraryName treats as a request for the default
  // name.
  g_name_for_test = name != nullptr ? name : "";
}

const char* ParserLibraryName() {
  return g_name_for_test.empty() ? kParserLibraryName : g_name_for_test.c_str();
}
