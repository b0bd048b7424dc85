#include "uninstaller/uninstall_texts.h"

#include "product/product.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kelo::uninstaller {
namespace {

// A small module: identity entries, then the given entries.
ModuleFile Module(const std::string& fileName, const std::string& lcids, int charset, int codePage,
                  const std::string& entries = "") {
    std::string bytes = "Test module 2860 for Kelo 2.8.\r\n\r\n[LangVer]\r\n2860\r\n\r\n";
    if (!lcids.empty()) bytes += "[LangCode]\r\n" + lcids + "\r\n\r\n";
    bytes += "[LangCharSet]\r\n" + std::to_string(charset) + "\r\n\r\n" + entries;
    return {fileName, bytes, codePage};
}

const ModuleFile kEnglish = Module("english.lng", "1033\r\n2057", 255, 1252,
                                   "[ProgName]\r\nKelo\r\n\r\n"
                                   "[UninstallDone]\r\n%1 has been removed.\r\n\r\n"
                                   "[UninstallLeft]\r\nNot removed:\r\n%1\r\n\r\n");
const ModuleFile kRussian = Module("russian.lng", "1049\r\n1087", 204, 1251,
                                   "[ProgName]\r\n\xCA\xE5\xEB\xEE\r\n\r\n"
                                   "[UninstallDone]\r\n%1 \xF3\xE4\xE0\xEB\xE5\xED\xE0.\r\n\r\n");
const ModuleFile kGerman = Module("german.lng", "1031", 1, 1252, "[ProgName]\r\nKelo\r\n\r\n");
const ModuleFile kJapanese = Module("japanese.lng", "1041", 128, 932,
                                    "[ProgName]\r\n\x83\x50\x83\x8D\r\n\r\n");
const ModuleFile kBulgarian = Module("bulgarian.lng", "1026", 204, 1251);

std::string Chosen(std::vector<ModuleFile> modules, uint32_t lcid,
                   std::optional<std::string> langFile = std::nullopt) {
    return UninstallTexts(std::move(modules), lcid, product::IsRussianUiLocale(lcid), langFile)
        .ChosenModule();
}

TEST(UninstallerTexts, ModuleChosenAsTheInstallerChoosesIt) {
    const std::vector<ModuleFile> all = {kGerman, kRussian, kEnglish, kJapanese};
    EXPECT_EQ(Chosen(all, 1033), "english.lng");
    EXPECT_EQ(Chosen(all, 2057), "english.lng");
    EXPECT_EQ(Chosen(all, 1087), "russian.lng");
    EXPECT_EQ(Chosen(all, 1041), "japanese.lng");
    EXPECT_EQ(Chosen(all, 1053), "english.lng");   // a locale no module lists
    EXPECT_EQ(Chosen(all, 1026), "russian.lng");   // Bulgarian absent: the Russian interface's module
    EXPECT_EQ(Chosen({kGerman, kRussian, kEnglish, kBulgarian}, 1026), "bulgarian.lng");

    // The user's own choice wins, when it names a module exactly.
    EXPECT_EQ(Chosen(all, 1049, "german.lng"), "german.lng");
    EXPECT_EQ(Chosen(all, 1049, "German.lng"), "russian.lng");
    EXPECT_EQ(Chosen(all, 1049, "french.lng"), "russian.lng");
    EXPECT_EQ(Chosen(all, 1033, "!codes.lng"), "english.lng");
}

TEST(UninstallerTexts, WhatTheInstallerWouldRefuseDoesNotStopTheUninstaller) {
    // No Russian module for a Russian interface: the English one.
    EXPECT_EQ(Chosen({kGerman, kEnglish}, 1049), "english.lng");
    // Neither required module: the locale's, or none at all.
    EXPECT_EQ(Chosen({kGerman}, 1031), "german.lng");
    EXPECT_EQ(Chosen({kGerman}, 1033), "");
    EXPECT_EQ(Chosen({}, 1033), "");
    // A locale list that does not read matches no locale.
    const ModuleFile broken = Module("german.lng", "1031x", 1, 1252);
    EXPECT_EQ(Chosen({broken, kEnglish}, 1031), "english.lng");
    // The reference list and files that are no modules are never chosen.
    EXPECT_EQ(Chosen({Module("!codes.lng", "1031", 0, 1252), kEnglish}, 1031), "english.lng");
}

TEST(UninstallerTexts, AModuleWithoutLocalesHasTheFallbacksLocales) {
    const ModuleFile noCodes = Module("custom.lng", "", 0, 1252);
    EXPECT_EQ(Chosen({kEnglish, noCodes}, 1033), "custom.lng");  // the last one listed
    EXPECT_EQ(Chosen({noCodes, kEnglish}, 1033), "english.lng");
}

TEST(UninstallerTexts, TextsFallBackModuleByModuleAndKeepTheirCodePage) {
    const UninstallTexts japanese({kEnglish, kJapanese}, 1041, false, std::nullopt);
    // From the chosen module, in its code page.
    Text name = japanese.Line("progname");
    EXPECT_EQ(name.bytes, "\x83\x50\x83\x8D");
    EXPECT_EQ(name.codePage, 932);
    // Missing there: from the English fallback module, in its code page.
    Text done = japanese.Line("uninstalldone");
    EXPECT_EQ(done.bytes, "%1 has been removed.");
    EXPECT_EQ(done.codePage, 1252);
    EXPECT_EQ(japanese.Block("uninstallleft").bytes, "Not removed:\r\n%1");
    EXPECT_EQ(japanese.Line("uninstallleft").bytes, "Not removed:");
    // Missing in both: the built-in text.
    Text kept = japanese.Line("uninstallkept");
    EXPECT_EQ(kept.bytes, "The folder %1 was kept because it holds files that were not installed with the program.");
    EXPECT_EQ(kept.codePage, 1252);

    // A Russian interface falls back on Russian, built in as Windows-1251.
    const UninstallTexts russian({kRussian}, 1049, true, std::nullopt);
    EXPECT_EQ(russian.Line("uninstalldone").bytes, "%1 \xF3\xE4\xE0\xEB\xE5\xED\xE0.");
    Text left = russian.Block("uninstallleft");
    EXPECT_EQ(left.bytes, "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xF3\xE4\xE0\xEB\xE8\xF2\xFC \xFD\xF2\xE8 "
                          "\xF4\xE0\xE9\xEB\xFB:\r\n%1");
    EXPECT_EQ(left.codePage, 1251);

    // No language folder at all: the built-in name and texts.
    const UninstallTexts none({}, 1033, false, std::nullopt);
    EXPECT_EQ(none.Line("progname").bytes, "Kelo");
    EXPECT_EQ(none.Line("uninstallquest").bytes, "Do you want to remove %1 from %2?");
    EXPECT_EQ(UninstallTexts({}, 1049, true, std::nullopt).Line("progname").bytes, "\xCA\xE5\xEB\xEE");
}

TEST(UninstallerTexts, ProductNamesOfEveryModuleForTheDesktopLink) {
    const UninstallTexts texts({kEnglish, kRussian, kGerman, kJapanese}, 1033, false, std::nullopt);
    std::vector<std::pair<std::string, int>> names;
    for (const Text& name : texts.ProductNames()) names.emplace_back(name.bytes, name.codePage);
    std::sort(names.begin(), names.end());
    // Each with the code page it is written in, so that it is decoded right.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{
                         {"Kelo", 1252}, {"\x83\x50\x83\x8D", 932}, {"\xCA\xE5\xEB\xEE", 1251}}));
}

TEST(UninstallerTexts, CodePageFromTheModulesOwnEntries) {
    EXPECT_EQ(UninstallTexts::CodePageOf(kJapanese.bytes), 932);
    EXPECT_EQ(UninstallTexts::CodePageOf(kGerman.bytes), 1252);  // charset 1 says nothing: the locale does
    EXPECT_EQ(UninstallTexts::CodePageOf(kRussian.bytes), 1251);
    EXPECT_EQ(UninstallTexts::CodePageOf("[LangCharSet]\r\n255\r\n"), 0);  // the system's, as a last guess
    EXPECT_EQ(UninstallTexts::CodePageOf(""), 0);
}

// The built-in texts stand in for the English and the Russian module: they
// must say what the shipped modules say.
TEST(UninstallerTexts, BuiltInTextsAreTheShippedModulesTexts) {
    const auto read = [](const char* file) {
        std::ifstream in(std::string(KELO_PAYLOAD_DIR) + "/" + file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const ModuleFile english{"english.lng", read("english.lng"), 1252};
    const ModuleFile russian{"russian.lng", read("russian.lng"), 1251};
    ASSERT_FALSE(english.bytes.empty());
    ASSERT_FALSE(russian.bytes.empty());
    const UninstallTexts shippedEnglish({english}, 1033, false, std::nullopt);
    const UninstallTexts shippedRussian({russian}, 1049, true, std::nullopt);
    const UninstallTexts builtInEnglish({}, 1033, false, std::nullopt);
    const UninstallTexts builtInRussian({}, 1049, true, std::nullopt);
    for (const char* key : {"progname", "uninstallquest", "uninstallbusy", "uninstalldone",
                            "uninstallleft", "uninstallkept", "uninstallusage",
                            "uninstallinterrupted"}) {
        EXPECT_EQ(builtInEnglish.Block(key).bytes, shippedEnglish.Block(key).bytes) << key;
        EXPECT_EQ(builtInRussian.Block(key).bytes, shippedRussian.Block(key).bytes) << key;
    }
}

}  // namespace
}  // namespace kelo::uninstaller
