// The code page each language module's text is decoded with: the shipped
// modules as the build makes them, and the rules' order on small modules.
#include "lang/code_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kelo::lang {
namespace {

std::string ReadPayload(const std::string& file) {
    std::ifstream in(std::string(KELO_PAYLOAD_DIR) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whatever the system's code page: the Russian module is 1251 also for a
// Kazakh user on a UTF-8 system, the Chinese one 936 on an English system.
TEST(ModuleTextCodePage, EveryShippedModule) {
    const struct { const char* file; int codePage; } cases[] = {
        {"english.lng", 1252},      // charset 255 says nothing: English is 1252
        {"russian.lng", 1251},      {"belarussian.lng", 1251}, {"bulgarian.lng", 1251},
        {"ukrainian.lng", 1251},    {"serbian.lng", 1251},     {"czech.lng", 1250},
        {"polish.lng", 1250},       {"french.lng", 1252},      {"german.lng", 1252},
        {"italian.lng", 1252},      {"spanish.lng", 1252},     {"portugues_br.lng", 1252},
        {"japanese.lng", 932},      {"korean.lng", 949},       {"Simplified_Chinese.lng", 936},
    };
    for (const auto& c : cases) {
        const std::string bytes = ReadPayload(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(ModuleTextCodePage(bytes), c.codePage) << c.file;
    }
}

TEST(ModuleTextCodePage, CharsetFirstThenLanguageThenTheSystems) {
    const struct { const char* module; int codePage; } cases[] = {
        {"[LangCharSet]\r\n204\r\n\r\n[LangCode]\r\n1041\r\n", 1251},  // the charset wins
        {"[LangCharSet]\r\n1\r\n\r\n[LangCode]\r\n1041\r\n2052\r\n", 932},  // the first locale
        {"[LangCode]\r\n2052\r\n", 936},
        {"[LangCharSet]\r\n$80\r\n", 932},
        {"[LangCharSet]\r\n255\r\n\r\n[LangCode]\r\n1087x\r\n", 0},  // a bad number tells nothing
        {"[LangCharSet]\r\n255\r\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ModuleTextCodePage(c.module), c.codePage) << c.module;
}

}  // namespace
}  // namespace kelo::lang
