// The resource table of a library and its string resources.
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "qvwin32/text.h"
#include "src/bounded_copy.h"
#include "src/module_list.h"

namespace {

thread_local LANGID t_string_language = LANG_ENGLISH_US;

constexpr LANGID kAnyLanguage = 0xFFFF;  // no such LANGID on Windows

// The text of string `id`: in `language`, or (with kAnyLanguage) in the
// thread's language, else the first entry of that id. Null with the error set.
const char* FindString(HMODULE module, UINT id, LANGID language) {
  const QvResourceTable* table = QvFindResources(module);
  if (table == nullptr || table->strings == nullptr || table->string_count == 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  const LANGID preferred = language == kAnyLanguage ? t_string_language : language;
  const QvStringResource* first = nullptr;
  for (std::size_t i = 0; i < table->string_count; ++i) {
    const QvStringResource& entry = table->strings[i];
    if (entry.id != id) continue;
    if (entry.language == preferred) return entry.text != nullptr ? entry.text : "";
    if (first == nullptr) first = &entry;
  }
  if (first == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (language != kAnyLanguage) {
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
  }
  return first->text != nullptr ? first->text : "";
}

// The copy of a string into the caller's buffer; size 0 hands out the
// read-only text itself.
int CopyString(const char* text, LPSTR buffer, int size) {
  if (buffer == nullptr || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string_view view(text);
  if (size == 0) {
    *reinterpret_cast<const char**>(buffer) = text;
    return static_cast<int>(view.size());
  }
  return static_cast<int>(
      qvwin32::CopyBounded(view, buffer, static_cast<std::size_t>(size)).copied);
}

// Wide copies of string resources for the size-0 form of LoadStringW: made
// once per distinct text and kept for the life of the process.
const std::wstring& WideText(const char* text) {
  static std::mutex mutex;
  static auto* cache = new std::unordered_map<std::string, std::wstring>();
  std::lock_guard<std::mutex> lock(mutex);
  auto [it, added] = cache->try_emplace(text);
  if (added) it->second = QvWiden(text);
  return it->second;
}

}  // namespace

const QvResourceTable* QvFindResources(HMODULE module) {
  if (module == nullptr) module = qvwin32::ProgramModule();
  if (!qvwin32::IsLoadedModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // dlsym on a handle also searches the libraries it depends on: take the
  // table only when it lies in this very library.
  void* symbol = dlsym(module, QV_RESOURCE_SYMBOL);
  if (symbol == nullptr || QvModuleFromAddress(symbol) != module) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const auto* table = static_cast<const QvResourceTable*>(symbol);
  if (table->magic != QV_RESOURCE_MAGIC) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return table;
}

int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int size) {
  const char* text = FindString(module, id, kAnyLanguage);
  return text == nullptr ? 0 : CopyString(text, buffer, size);
}

int QvLoadStringLang(HMODULE module, UINT id, LANGID language, LPSTR buffer, int size) {
  const char* text = FindString(module, id, language);
  return text == nullptr ? 0 : CopyString(text, buffer, size);
}

int LoadStringW(HMODULE module, UINT id, LPWSTR buffer, int size) {
  const char* text = FindString(module, id, kAnyLanguage);
  if (text == nullptr) return 0;
  if (buffer == nullptr || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring& wide = WideText(text);
  if (size == 0) {
    *reinterpret_cast<const wchar_t**>(buffer) = wide.c_str();
    return static_cast<int>(wide.size());
  }
  return static_cast<int>(
      qvwin32::CopyBounded(std::wstring_view(wide), buffer, static_cast<std::size_t>(size)).copied);
}

void QvSetThreadStringLanguage(LANGID language) { t_string_language = language; }
