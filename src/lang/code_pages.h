// Which Windows ANSI code page a language module's text is written in.
//
// The code page follows from the module's identity entries:
//  1. LangCharSet, low byte, when it names a character set of one code page:
//     0 ANSI 1252, 128 SHIFTJIS 932, 129 HANGUL 949, 130 JOHAB 1361,
//     134 GB2312 936, 136 CHINESEBIG5 950, 161 GREEK 1253, 162 TURKISH 1254,
//     163 VIETNAMESE 1258, 177 HEBREW 1255, 178 ARABIC 1256, 186 BALTIC 1257,
//     204 RUSSIAN 1251, 222 THAI 874, 238 EASTEUROPE 1250;
//  2. otherwise (1 DEFAULT, 2 SYMBOL, 77 MAC, 255 OEM, or no character set at
//     all) the ANSI code page of the first LangCode locale, as Windows gives
//     it for that language (Serbian and Chinese also by their sublanguage).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelo::lang {

std::optional<int> CodePageOfCharset(int32_t charset);
std::optional<int> CodePageOfLcid(int32_t lcid);
// Rule 1, then rule 2; nothing when neither tells.
std::optional<int> ModuleCodePage(std::optional<int32_t> charset, std::optional<int32_t> firstLcid);
// The code page of a module's text, from its own LangCharSet and first
// LangCode entries; 0 (the system's code page) when they tell nothing.
int ModuleTextCodePage(std::string_view moduleBytes);

}  // namespace kelo::lang
