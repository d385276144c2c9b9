// Loaded type libraries: the ITypeLib object and LoadTypeLib, which reads the
// description from a library's resource table or from a ".tlb" text file.
#include <atomic>
#include <fstream>
#include <new>

#include "com_strings.h"
#include "qvwin32/loader.h"
#include "qvwin32/text.h"
#include "typelib_description.h"

namespace qvwin32_com {
namespace {

// A ".tlb" text file is small; anything larger is not one.
constexpr std::streamoff kMaxTypeLibTextSize = 1 << 20;

class TypeLib final : public ITypeLib {
 public:
  TypeLib(TypeLibDescription description, HMODULE module)
      : description_(std::move(description)), module_(module) {}
  TypeLib(const TypeLib&) = delete;
  TypeLib& operator=(const TypeLib&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITypeLib) {
      AddRef();
      *object = static_cast<ITypeLib*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return 0; }

  HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** attr) override {
    if (attr == nullptr) return E_INVALIDARG;
    *attr = static_cast<TLIBATTR*>(CoTaskMemAlloc(sizeof(TLIBATTR)));
    if (*attr == nullptr) return E_OUTOFMEMORY;
    **attr = description_.attr;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* attr) override { CoTaskMemFree(attr); }

  HRESULT STDMETHODCALLTYPE GetDocumentation(int index, wchar_t** name,
                                             wchar_t** doc_string) override {
    if (name != nullptr) *name = nullptr;
    if (doc_string != nullptr) *doc_string = nullptr;
    // The library has no type descriptions: only its own entry exists.
    if (index != -1) return TYPE_E_ELEMENTNOTFOUND;
    if (name != nullptr) {
      *name = TaskStrDup(description_.name);
      if (*name == nullptr) return E_OUTOFMEMORY;
    }
    if (doc_string != nullptr && description_.has_help_string) {
      *doc_string = TaskStrDup(description_.help_string);
      if (*doc_string == nullptr) {
        if (name != nullptr) {
          CoTaskMemFree(*name);
          *name = nullptr;
        }
        return E_OUTOFMEMORY;
      }
    }
    return S_OK;
  }

 private:
  ~TypeLib() {
    if (module_ != nullptr) (void)FreeLibrary(module_);
  }

  std::atomic<ULONG> references_{1};
  TypeLibDescription description_;
  HMODULE module_;
};

// Reads the file at `path` when it is a ".tlb" text file: true with `text`
// filled, false when it cannot be read or does not start with the magic line.
bool ReadTypeLibText(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxTypeLibTextSize) return false;
  text->assign(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(text->data(), size)) return false;
  std::string_view head = *text;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  return head.substr(0, kTypeLibTextMagic.size()) == kTypeLibTextMagic;
}

// LoadLibrary takes Windows names and maps "name.dll" onto "libname.so": a
// file path of this platform ("/opt/q/libfoo.so") is handed to it as the
// Windows name that maps onto that very file ("/opt/q/foo.dll").
std::wstring WindowsLibraryName(std::wstring_view path) {
  const auto slash = path.find_last_of(L'/');
  const std::size_t start = slash == std::wstring_view::npos ? 0 : slash + 1;
  const std::wstring_view file = path.substr(start);
  if (file.size() > 6 && file.substr(0, 3) == L"lib" && file.substr(file.size() - 3) == L".so") {
    return std::wstring(path.substr(0, start)) + std::wstring(file.substr(3, file.size() - 6)) +
           L".dll";
  }
  return std::wstring(path);
}

// The type library in the resource table of the library at `path`; null when
// the file is no loadable library or carries none.
ITypeLib* LoadFromResources(LPCWSTR path) {
  HMODULE module = LoadLibraryW(WindowsLibraryName(path).c_str());
  if (module == nullptr) return nullptr;
  const QvResourceTable* table = QvFindResources(module);
  if (table == nullptr || table->magic != QV_RESOURCE_MAGIC || table->typelib == nullptr) {
    (void)FreeLibrary(module);
    return nullptr;
  }
  ITypeLib* typelib = nullptr;
  if (FAILED(CreateTypeLib(DescribeTypeLibResource(*table->typelib), module, &typelib))) {
    return nullptr;
  }
  return typelib;
}

}  // namespace

TypeLibDescription DescribeTypeLibResource(const QvTypeLibResource& resource) {
  TypeLibDescription description;
  description.name = QvWiden(resource.name != nullptr ? resource.name : "");
  description.has_help_string = resource.help_string != nullptr;
  if (description.has_help_string) description.help_string = QvWiden(resource.help_string);
  description.attr.guid = resource.libid;
  description.attr.lcid = resource.lcid;
  description.attr.syskind = resource.syskind;
  description.attr.wMajorVerNum = resource.major_version;
  description.attr.wMinorVerNum = resource.minor_version;
  description.attr.wLibFlags = resource.flags;
  return description;
}

HRESULT CreateTypeLib(const TypeLibDescription& description, HMODULE module, ITypeLib** out) {
  *out = new (std::nothrow) TypeLib(description, module);
  if (*out != nullptr) return S_OK;
  if (module != nullptr) (void)FreeLibrary(module);
  return E_OUTOFMEMORY;
}

}  // namespace qvwin32_com

HRESULT LoadTypeLib(LPCWSTR path, ITypeLib** typelib) {
  if (typelib == nullptr) return E_INVALIDARG;
  *typelib = nullptr;
  if (path == nullptr || *path == L'\0') return E_INVALIDARG;
  // A text file is recognised by its first line, so it is never handed to the
  // dynamic loader.
  std::string text;
  if (qvwin32_com::ReadTypeLibText(QvNarrow(path), &text)) {
    qvwin32_com::TypeLibDescription description;
    std::string error;
    if (!qvwin32_com::ParseTypeLibText(text, &description, &error)) return TYPE_E_CANTLOADLIBRARY;
    return qvwin32_com::CreateTypeLib(description, nullptr, typelib);
  }
  *typelib = qvwin32_com::LoadFromResources(path);
  return *typelib != nullptr ? S_OK : TYPE_E_CANTLOADLIBRARY;
}
