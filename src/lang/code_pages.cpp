#include "lang/code_pages.h"

#include "lang/module_reader.h"

namespace kelo::lang {

std::optional<int> CodePageOfCharset(int32_t charset) {
    switch (charset & 0xFF) {
        case 0: return 1252;     // ANSI_CHARSET
        case 128: return 932;    // SHIFTJIS_CHARSET
        case 129: return 949;    // HANGUL_CHARSET
        case 130: return 1361;   // JOHAB_CHARSET
        case 134: return 936;    // GB2312_CHARSET
        case 136: return 950;    // CHINESEBIG5_CHARSET
        case 161: return 1253;   // GREEK_CHARSET
        case 162: return 1254;   // TURKISH_CHARSET
        case 163: return 1258;   // VIETNAMESE_CHARSET
        case 177: return 1255;   // HEBREW_CHARSET
        case 178: return 1256;   // ARABIC_CHARSET
        case 186: return 1257;   // BALTIC_CHARSET
        case 204: return 1251;   // RUSSIAN_CHARSET
        case 222: return 874;    // THAI_CHARSET
        case 238: return 1250;   // EASTEUROPE_CHARSET
        default: return std::nullopt;  // DEFAULT, SYMBOL, MAC, OEM and non-charsets
    }
}

std::optional<int> CodePageOfLcid(int32_t lcid) {
    const int primary = lcid & 0x3FF;
    const int sub = (lcid >> 10) & 0x3F;
    switch (primary) {
        case 0x03: case 0x06: case 0x07: case 0x09: case 0x0A: case 0x0B: case 0x0C:
        case 0x0F: case 0x10: case 0x13: case 0x14: case 0x16: case 0x1D: case 0x21:
        case 0x2D: case 0x36: case 0x38: case 0x3E: case 0x41: case 0x56:
            return 1252;  // Western European languages
        case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x40:
        case 0x44: case 0x50:
            return 1251;  // Cyrillic
        case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
            return 1250;  // Central European
        case 0x1A:  // Croatian, Serbian, Bosnian: Cyrillic sublanguages use 1251
            return (sub == 0x03 || sub == 0x07 || sub == 0x08 || sub == 0x0A || sub == 0x0C) ? 1251 : 1250;
        case 0x08: return 1253;
        case 0x1F: return 1254;
        case 0x0D: return 1255;
        case 0x01: case 0x20: case 0x29: return 1256;
        case 0x25: case 0x26: case 0x27: return 1257;
        case 0x2A: return 1258;
        case 0x1E: return 874;
        case 0x11: return 932;
        case 0x12: return 949;
        case 0x04: return (sub == 0x02 || sub == 0x04) ? 936 : 950;  // PRC, Singapore : Taiwan, HK, Macao
        default: return std::nullopt;
    }
}

std::optional<int> ModuleCodePage(std::optional<int32_t> charset, std::optional<int32_t> firstLcid) {
    if (charset)
        if (auto cp = CodePageOfCharset(*charset)) return cp;
    if (firstLcid) return CodePageOfLcid(*firstLcid);
    return std::nullopt;
}

int ModuleTextCodePage(std::string_view moduleBytes) {
    const auto number = [&](std::string_view key) {
        return ParseModuleInteger(FindEntry(moduleBytes, key).FirstLine());
    };
    // The module says nothing that tells: the system's code page is the best
    // guess left.
    return ModuleCodePage(number("langcharset"), number("langcode")).value_or(0);
}

}  // namespace kelo::lang
