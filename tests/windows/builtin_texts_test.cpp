// The built-in texts as the i686 program holds them: the wide literals of
// the UTF-8 sources must come out as the UTF-16 that Windows itself makes
// of the Windows-1251 bytes, and the Windows-1251 form that the uninstaller
// makes of them must be the one Windows makes.
#include "product/builtin_texts.h"
#include "product/windows_1251.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace kelo::product {
namespace {

std::wstring FromWindows1251(const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(bytes.size(), L'\0');
    const int length = ::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), size);
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

std::string ToWindows1251ByWindows(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    std::string bytes(text.size() * 2, '\0');
    BOOL lossy = FALSE;
    const int length = ::WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(),
                                             static_cast<int>(bytes.size()), nullptr, &lossy);
    EXPECT_FALSE(lossy) << "a character Windows-1251 lacks";
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

TEST(BuiltInTextsOnWindows, TheLiteralIsTheWindows1251TextDecoded) {
    // "Нет доступа к системному реестру", «Пуск», and "ё", byte by byte.
    EXPECT_EQ(BuiltInText(TextId::NoRegistryAccess, true),
              FromWindows1251("\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA "
                              "\xF1\xE8\xF1\xF2\xE5\xEC\xED\xEE\xEC\xF3 \xF0\xE5\xE5\xF1\xF2\xF0\xF3"));
    EXPECT_NE(BuiltInText(TextId::NoLinkFolder, true).find(FromWindows1251("\xAB\xCF\xF3\xF1\xEA\xBB")),
              std::wstring::npos);
    EXPECT_EQ(BuiltInText(TextId::CantCreateFolder, true, {L"C:\\"}),
              FromWindows1251("\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xF1\xEE\xE7\xE4\xE0\xF2\xFC "
                              "\xEF\xE0\xEF\xEA\xF3 C:\\."));
}

TEST(BuiltInTextsOnWindows, TheirWindows1251FormIsWindowsOwn) {
    for (const BuiltInEntry& entry : BuiltInTexts()) {
        EXPECT_EQ(ToWindows1251(entry.russian), ToWindows1251ByWindows(entry.russian)) << entry.moduleKey;
        EXPECT_EQ(ToWindows1251(entry.english), ToWindows1251ByWindows(entry.english)) << entry.moduleKey;
    }
}

}  // namespace
}  // namespace kelo::product
