// Conversions between the text forms met at the Windows-style interfaces.
#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> wide (wchar_t, UTF-32 here). Invalid UTF-8 bytes become U+FFFD.
std::wstring QvWiden(std::string_view utf8);
std::string QvNarrow(std::wstring_view wide);
// UTF-16 (a plug-in parameter's text) -> UTF-8; unpaired surrogates become U+FFFD.
std::string QvFromUtf16(std::u16string_view utf16);
std::u16string QvToUtf16(std::string_view utf8);
