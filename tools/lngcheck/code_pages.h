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
// Decodes text in one code page; the converter is opened once, so a file can
// be decoded line by line.  Throws std::runtime_error when iconv does not
// know the code page.
class Decoder {
public:
    explicit Decoder(int codePage);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    Decoded operator()(std::string_view bytes) const;
    int codePage() const { return codePage_; }

private:
    int codePage_;
    void* converter_;  // iconv_t
};

// Decodes `bytes` in the code page (a Decoder for one text).
Decoded Decode(std::string_view bytes, int codePage);

}  // namespace kelo::lngcheck
