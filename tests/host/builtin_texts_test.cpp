/*
 * Checks the table of built-in bilingual texts and the Windows-1251 conversion the Russian texts
 * rely on. Each TextId must appear exactly once, with non-empty English and Russian texts that
 * carry the same "%n" placeholders. English must stay ASCII, and ToWindows1251 must give the bytes
 * the Convert helper makes from the UTF-32 form, which must read back unchanged. Separate tests
 * match ToWindows1251 against every byte of the code page and show that inserted arguments are
 * copied as they are.
 */
#include "product/builtin_texts.h"

#include "product/windows_1251.h"

#include "../common/iconv_convert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace kelo::product {
namespace {

// The numbers of the "%n" placeholders in `text`.
std::set<int> Placeholders(const std::wstring& text) {
    // A set folds repeats: "%1 and %1" gives {1}. Only one digit 1-9 is read, so "%10" counts as 1
    // and "%0" as nothing.
    std::set<int> numbers;
    // The bound i + 1 < size keeps text[i + 1] in range; an empty or one-character text gives an
    // empty set.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9') numbers.insert(text[i + 1] - L'0');
    return numbers;
}

using testing::Convert;

// Views the wchar_t storage as raw bytes for Convert, which is told they are UTF-32LE; L"Kelo"
// becomes 16 bytes.
std::string Utf32(const std::wstring& text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

TEST(BuiltInTexts, EveryIdOnceInBothLanguagesWithTheSamePlaceholders) {
    std::multiset<TextId> ids;
    // A multiset keeps duplicates, so an id listed twice shows as a count of 2 below.
    for (const BuiltInEntry& entry : BuiltInTexts()) ids.insert(entry.id);
    for (int n = 0; n < static_cast<int>(TextId::Count); ++n) {
        const TextId id = static_cast<TextId>(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(ids.count(id), 1u);
        const BuiltInEntry& entry = BuiltInEntryOf(id);
        // The null checks come before the wstring constructions that read these pointers; an
        // ASSERT failure ends the whole test.
        ASSERT_EQ(entry.id, id);
        ASSERT_NE(entry.moduleKey, nullptr);
        ASSERT_NE(entry.english, nullptr);
        ASSERT_NE(entry.russian, nullptr);
        EXPECT_NE(std::wstring(entry.english), L"");
        EXPECT_NE(std::wstring(entry.russian), L"");
        // The placeholders are compared as sets, so each language may order or repeat them
        // differently.
        EXPECT_EQ(Placeholders(entry.english), Placeholders(entry.russian)) << entry.moduleKey;
    }
    // Every id already has count 1, so a larger total can only come from entries whose ids lie
    // outside 0..Count-1.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(TextId::Count));
}

// The English texts are ASCII, the same bytes in every ANSI code page; the
// Russian ones have their Windows-1251 form, and it is the one the C
// library makes and reads back.
TEST(BuiltInTexts, EnglishIsAsciiAndRussianHasItsWindows1251Form) {
    // Utf32 and the 4-byte memcpy in the code-page test both depend on this size.
    static_assert(sizeof(wchar_t) == 4, "the host's wide texts are UTF-32");
    for (const BuiltInEntry& entry : BuiltInTexts()) {
        for (wchar_t c : std::wstring(entry.english)) EXPECT_LT(static_cast<unsigned>(c), 0x80u) << entry.moduleKey;
        // Convert gives nullopt when a character has no CP1251 byte.
        const std::optional<std::string> bytes = Convert(Utf32(entry.russian), "UTF-32LE", "CP1251");
        ASSERT_TRUE(bytes.has_value()) << "a Russian text with a letter Windows-1251 lacks";
        EXPECT_EQ(ToWindows1251(entry.russian), *bytes);
        // The round trip back to UTF-32LE must restore the exact Russian text.
        EXPECT_EQ(Convert(*bytes, "CP1251", "UTF-32LE"), Utf32(entry.russian));
    }
    EXPECT_EQ(ToWindows1251(BuiltInText(TextId::ProductName, true)), "\xCA\xE5\xEB\xEE");  // Кело
}

// Each byte that decodes must give exactly one character, and ToWindows1251 must map that
// character back to the same byte.
TEST(Windows1251, EveryCharacterOfTheCodePageAndNoOther) {
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        const std::optional<std::string> utf32 = Convert(std::string(1, static_cast<char>(byte)), "CP1251", "UTF-32LE");
        if (!utf32) continue;  // 0x98 stands for nothing
        ASSERT_EQ(utf32->size(), 4u);
        wchar_t c = 0;
        // memcpy moves the four bytes into a wchar_t without casting the string's buffer.
        std::memcpy(&c, utf32->data(), 4);
        EXPECT_EQ(ToWindows1251(std::wstring(1, c)), std::string(1, static_cast<char>(byte))) << byte;
    }
    // Characters with no byte in the code page become '?', while ASCII letters and blanks pass
    // through.
    EXPECT_EQ(ToWindows1251(L"Kelo 表 é"), "Kelo ? ?");
}

TEST(BuiltInTexts, WhatIsPutInIsTakenAsItStands) {
    // A folder may hold "%2" or "%1" in its name; nothing is put into it.
    const BilingualText text = BuiltInText(TextId::InstallRolledBack, {L"Kelo", L"C:\\100%1%2%3\\Kelo.exe"});
    EXPECT_EQ(text.english,
              L"The installation of Kelo could not be completed: C:\\100%1%2%3\\Kelo.exe could not be written.\r\n"
              L"Everything was put back as it was: the previous installation was kept.");
    // The Russian template puts the path in a different place than the English one, yet the same
    // argument is copied verbatim.
    EXPECT_EQ(text.russian,
              L"Установка Kelo не может быть завершена: не удаётся записать C:\\100%1%2%3\\Kelo.exe.\r\n"
              L"Всё возвращено как было: прежняя установка сохранена.");
    // A placeholder without its argument is left empty.
    EXPECT_EQ(BuiltInText(TextId::UninstallQuestion, false, {L"Kelo"}),
              L"Do you want to remove Kelo from ?\r\nYour own files in that folder will be kept.");
}

}  // namespace
}  // namespace kelo::product
