// The module object of an in-process COM server (atl.h).
#include <string>
#include <vector>

#include "qvwin32/atl.h"
#include "qvwin32/loader.h"

namespace {

// Longest path GetModuleFileNameW is asked for (the Windows long-path limit).
constexpr DWORD kMaxModulePath = 32768;

// The full path of `module` in `path`; the failure as an HRESULT.
HRESULT ModulePath(HINSTANCE module, std::wstring* path) {
  std::vector<wchar_t> buffer(kMaxModulePath);
  const DWORD length = GetModuleFileNameW(module, buffer.data(), kMaxModulePath);
  if (length == 0) return E_FAIL;
  if (length >= kMaxModulePath) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  path->assign(buffer.data(), length);
  return S_OK;
}

// `path` with the extension of its last part replaced by ".tlb" (appended
// when it has none).
std::wstring TypeLibFilePath(const std::wstring& path) {
  const auto slash = path.find_last_of(L'/');
  const auto dot = path.find_last_of(L'.');
  const bool has_extension =
      dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  return (has_extension ? path.substr(0, dot) : path) + L".tlb";
}

// Loads the type library of `module`: from its own file, else from the
// ".tlb" file beside it. `loaded_from` receives the path that held it.
HRESULT LoadModuleTypeLib(HINSTANCE module, ITypeLib** typelib, std::wstring* loaded_from) {
  std::wstring path;
  const HRESULT hr = ModulePath(module, &path);
  if (FAILED(hr)) return hr;
  if (SUCCEEDED(LoadTypeLib(path.c_str(), typelib))) {
    *loaded_from = path;
    return S_OK;
  }
  *loaded_from = TypeLibFilePath(path);
  return LoadTypeLib(loaded_from->c_str(), typelib);
}

}  // namespace

HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY* object_map, HINSTANCE instance, const GUID* libid) {
  if (instance == nullptr) return E_INVALIDARG;
  m_pObjMap = object_map;
  m_hInst = instance;
  m_plibid = libid;
  return S_OK;
}

void CComModule::Term() { m_pObjMap = nullptr; }

LONG CComModule::Lock() { return ++m_nLockCnt; }
LONG CComModule::Unlock() { return --m_nLockCnt; }
LONG CComModule::GetLockCount() const { return m_nLockCnt.load(); }

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const _ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr;
       ++entry) {
    if (*entry->pclsid == clsid) return entry->pfnGetClassObject(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::RegisterTypeLib() {
  if (m_hInst == nullptr) return E_UNEXPECTED;
  ITypeLib* typelib = nullptr;
  std::wstring path;
  HRESULT hr = LoadModuleTypeLib(m_hInst, &typelib, &path);
  if (FAILED(hr)) return hr;
  // The help folder is the library's own folder, without the last separator.
  std::wstring module_path;
  hr = ModulePath(m_hInst, &module_path);
  if (SUCCEEDED(hr)) {
    const auto slash = module_path.find_last_of(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"" : module_path.substr(0, slash);
    hr = ::RegisterTypeLib(typelib, path.c_str(), folder.c_str());
  }
  typelib->Release();
  return hr;
}

HRESULT CComModule::UnRegisterTypeLib() {
  if (m_hInst == nullptr) return E_UNEXPECTED;
  ITypeLib* typelib = nullptr;
  std::wstring path;
  HRESULT hr = LoadModuleTypeLib(m_hInst, &typelib, &path);
  if (FAILED(hr)) return hr;
  TLIBATTR* attr = nullptr;
  hr = typelib->GetLibAttr(&attr);
  if (SUCCEEDED(hr)) {
    hr = ::UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                             attr->syskind);
    typelib->ReleaseTLibAttr(attr);
  }
  typelib->Release();
  return hr;
}
