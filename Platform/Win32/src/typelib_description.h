// What a loaded type library knows about itself, and the two places it is
// read from: a library's resource table and the ".tlb" text form.
#pragma once

#include <string>
#include <string_view>

#include "qvwin32/com.h"

namespace qvwin32_com {

struct TypeLibDescription {
  std::wstring name;
  std::wstring help_string;
  bool has_help_string = false;
  TLIBATTR attr{};
};

// The first line of every ".tlb" text file.
inline constexpr std::string_view kTypeLibTextMagic = "QVTYPELIB 1";

// Parses the ".tlb" text form (docs/com.md). Returns true with `out` filled;
// false with `error` saying which line is wrong and why ("line 4: unknown key
// 'nmae'"), `out` then unspecified.
bool ParseTypeLibText(std::string_view text, TypeLibDescription* out, std::string* error);

// The description of a type library embedded in a resource table.
TypeLibDescription DescribeTypeLibResource(const QvTypeLibResource& resource);

// A new ITypeLib (reference count 1) for `description`. When `module` is not
// null, the object owns one reference to it and frees it on its last Release.
// E_OUTOFMEMORY when it cannot be made (the module reference is then freed).
HRESULT CreateTypeLib(const TypeLibDescription& description, HMODULE module, ITypeLib** out);

}  // namespace qvwin32_com
