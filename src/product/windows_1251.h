// The Windows-1251 form of a built-in text, for where it meets the bytes of
// a Russian language module (the uninstaller keeps texts as a module's bytes
// with their code page).  Made without Windows, so that the pure code and
// its host tests have it too.
#pragma once

#include <string>
#include <string_view>

namespace kelo::product {

// `text` in Windows-1251; a character that has no form there becomes "?".
std::string ToWindows1251(std::wstring_view text);

}  // namespace kelo::product
