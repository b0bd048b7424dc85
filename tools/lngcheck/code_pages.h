// Decoding language module text with iconv(3) in the module's Windows code
// page, which lang/code_pages.h tells from the module's identity entries.
#pragma once

#include "lang/code_pages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::lngcheck {

using lang::CodePageOfCharset;
using lang::CodePageOfLcid;
using lang::ModuleCodePage;

// iconv's name of a Windows code page ("CP1252").
std::string IconvName(int codePage);

struct Decoded {
    bool ok = true;
    size_t badOffset = 0;     // offset of the first byte that does not decode
    std::u32string text;      // what decoded, up to that byte
};
// Decodes `bytes` in the code page.  Throws std::runtime_error when iconv
// does not know the code page.
Decoded Decode(std::string_view bytes, int codePage);

}  // namespace kelo::lngcheck
