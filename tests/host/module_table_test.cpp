/*
 * Checks how the names listed in the language folder become a LanguageTable. Names ending in .lng
 * in any case and not starting with '!' are kept in listing order, and the English and Russian
 * modules are found by lower-cased name. The table then answers which required module is missing,
 * which module to use before any user setting, and which module a stored file name matches
 * exactly. LangCode lists and the exact two-language error texts are checked as well.
 */
#include "lang/module_table.h"

#include <gtest/gtest.h>

namespace kelo::lang {
namespace {

std::vector<std::string> FileNames(const LanguageTable& t) {
    std::vector<std::string> names;
    for (const auto& m : t.modules) names.push_back(m.fileName);
    return names;
}

// "!codes.lng" and "a!b.lng" are dropped, and so are "notes.lngx" and "x.lng!", which do not end
// in .lng. The folder is stored as given, trailing backslash included.
TEST(LanguageTable, ModulesInListingOrderWithoutTheReferenceList) {
    LanguageTable t = MakeLanguageTable(
        "C:\\Kelo\\language\\",
        {"polish.lng", "!codes.lng", "English.LNG", "a!b.lng", "russian.lng", "notes.lngx", "x.lng!"});
    EXPECT_EQ(FileNames(t), (std::vector<std::string>{"polish.lng", "English.LNG", "russian.lng"}));
    EXPECT_EQ(t.englishIndex, 1);  // matched lowered, kept as listed
    EXPECT_EQ(t.russianIndex, 2);
    // -1 marks that no module was found for this index.
    EXPECT_EQ(t.localeIndex, -1);
    EXPECT_EQ(t.folder, "C:\\Kelo\\language\\");
}

// English is always required and Russian only with a Russian interface. When both are missing, the
// Russian one is named first in that case. Names starting with '!' count as absent.
TEST(LanguageTable, RequiredModules) {
    struct Case {
        std::vector<std::string> names;
        bool russianUI;
        std::string missing;
    };
    const Case cases[] = {
        {{}, false, "english.lng"},
        {{}, true, "russian.lng"},
        {{"english.lng"}, true, "russian.lng"},
        {{"english.lng"}, false, ""},
        {{"russian.lng"}, false, "english.lng"},  // russian may be absent, english not
        {{"russian.lng"}, true, "english.lng"},
        {{"russian.lng", "english.lng"}, true, ""},
        {{"!english.lng", "!russian.lng"}, false, "english.lng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingRequiredModule(MakeLanguageTable("", c.names), c.russianUI), c.missing);
}

// Without a locale index, the Russian interface chooses russian.lng (index 1) and any other
// chooses english.lng (index 2). A locale index, once set, wins in both cases.
TEST(LanguageTable, ChoiceBeforeTheUserSetting) {
    LanguageTable t = MakeLanguageTable("", {"german.lng", "russian.lng", "english.lng"});
    EXPECT_EQ(ChooseModule(t, false), 2);
    EXPECT_EQ(ChooseModule(t, true), 1);
    t.localeIndex = 0;
    EXPECT_EQ(ChooseModule(t, true), 0);
    EXPECT_EQ(ChooseModule(t, false), 0);
}

// Matching is exact and case-sensitive, and the first of duplicate names wins. Names dropped from
// the table, such as those starting with '!', never match.
TEST(LanguageTable, UserSettingMatchesExactly) {
    LanguageTable t = MakeLanguageTable("", {"german.lng", "english.lng", "german.lng"});
    EXPECT_EQ(FindModuleByFileName(t, "german.lng"), 0);  // the first one
    EXPECT_EQ(FindModuleByFileName(t, "German.lng"), -1);
    EXPECT_EQ(FindModuleByFileName(t, ""), -1);
    EXPECT_EQ(FindModuleByFileName(t, "!codes.lng"), -1);
}

// The block is split at CR LF and each piece is read with the module integer rules, so "$419"
// gives 1049. An empty block gives no list.
TEST(LanguageTable, LcidLists) {
    EXPECT_EQ(ParseLcidList("1033\r\n2057\r\n3081"), (std::vector<int32_t>{1033, 2057, 3081}));
    EXPECT_EQ(ParseLcidList("$419"), (std::vector<int32_t>{1049}));
    EXPECT_FALSE(ParseLcidList("1033\r\n20a7").has_value());
    EXPECT_FALSE(ParseLcidList("1033 \r\n2057").has_value());
    EXPECT_FALSE(ParseLcidList("").has_value());  // no LangCode anywhere

    // Thousands of entries are all read; one bad piece among them spoils the list.
    std::string block;
    std::vector<int32_t> expected;
    for (int32_t lcid = 1; lcid <= 5000; ++lcid) {
        block += (lcid > 1 ? "\r\n" : "") + std::to_string(lcid);
        expected.push_back(lcid);
    }
    EXPECT_EQ(ParseLcidList(block), expected);
    EXPECT_FALSE(ParseLcidList(block + "\r\n1033 ").has_value());
    // A bad piece anywhere, even an empty last piece after a trailing CR LF, makes the whole
    // result nullopt rather than a shortened list.
    EXPECT_FALSE(ParseLcidList(block + "\r\n").has_value());  // an empty last piece
}

TEST(LanguageMessages, ExactTexts) {
    EXPECT_EQ(MissingModuleMessage(L"russian.lng").english,
              L"Can't work with no russian.lng file!\r\nPlease reinstall the program.");
    EXPECT_EQ(MissingModuleMessage(L"russian.lng").russian,
              L"Работа без файла russian.lng невозможна!\r\nПожалуйста, переустановите программу.");
    EXPECT_EQ(ContainsErrorsMessage(L"german.lng").english,
              L"german.lng file contains errors.\r\nPlease reinstall the program.");
    const std::wstring errorsRu = ContainsErrorsMessage(L"german.lng").russian;
    // Checks only the start of the Russian text: rfind from position 0 returns 0 only when the
    // text begins with this prefix.
    EXPECT_EQ(errorsRu.rfind(L"Файл german.lng содержит ошибки!\r\nП", 0), 0u);
    EXPECT_EQ(UnreadableModuleMessage(L"german.lng").english,
              L"Can't handle the language support file german.lng");
    // The module to fall back on follows the interface language: russian.lng for the Russian
    // interface, english.lng otherwise.
    EXPECT_EQ(FallbackModuleName(true), std::string("russian.lng"));
    EXPECT_EQ(FallbackModuleName(false), std::string("english.lng"));
}

}  // namespace
}  // namespace kelo::lang
