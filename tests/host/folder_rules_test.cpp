#include "system/folder_rules.h"

#include "platform/path_helpers.h"

#include <gtest/gtest.h>

namespace kelo::system {
namespace {

// The system's lead bytes for one test, as if the system used `codePage`.
class SystemCodePage {
public:
    explicit SystemCodePage(unsigned codePage) : saved_(platform::SystemLeadBytes()) {
        platform::UseSystemLeadBytes(platform::LeadBytes::OfCodePage(codePage));
    }
    ~SystemCodePage() { platform::UseSystemLeadBytes(saved_); }

private:
    platform::LeadBytes saved_;
};

TEST(HasInstallRightsFor, NeedsADriveLetterColonAndBackslashAtTheStart) {
    struct Case { const char* folder; bool rights; } cases[] = {
        {"C:\\Program Files\\", true},
        {"D:\\", true},
        {"", false},                                  // the key could not be opened
        {"\\\\server\\share\\Program Files\\", false},  // UNC
        {"Program Files\\", false},
        {"C:Program Files\\", false},
        {"CC:\\Program Files\\", false},              // the first ":\" is not second
        {"\\\\?\\C:\\Program Files\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasInstallRightsFor(c.folder), c.rights) << "folder: " << c.folder;
}

TEST(ComposeStartMenuFolders, NamesTheGroupsByLanguageAndFallsBackToTheUser) {
    const std::wstring ru = L"\u041A\u0435\u043B\u043E";  // "Кело"
    const std::wstring common = L"C:\\ProgramData\\Start Menu\\Programs\\";
    // A profile named in a script that no Western code page spells.
    const std::wstring user = L"C:\\Users\\\u30C6\u30B9\u30C8\\Start Menu\\Programs\\";
    struct Case {
        std::wstring common;
        bool russian;
        std::wstring startMenu;
    } cases[] = {
        {common, false, common + L"Kelo\\"},
        {common, true, common + ru + L"\\"},
        {L"", false, user + L"Kelo\\"},   // no "Common Programs" value
        {L"\\", true, user + ru + L"\\"}, // shorter than two characters
        {L"C\\", false, L"C\\Kelo\\"},    // two characters are kept
    };
    for (const auto& c : cases) {
        StartMenuFolders f = ComposeStartMenuFolders(c.common, user, ru, L"Kelo", c.russian);
        EXPECT_EQ(f.startMenuDir, c.startMenu) << "case " << (&c - cases);
        // The user's groups are the same in either language.
        EXPECT_EQ(f.userStartMenuDirDisplay, user + ru + L"\\");
        EXPECT_EQ(f.userStartMenuDirLatin, user + L"Kelo\\");
    }
}

TEST(FolderOfUninstallCommand, CutsPlainAndQuotedCommandsToTheSameFolder) {
    struct Case { const char* command; const char* folder; } cases[] = {
        {"C:\\Apps\\Kelo\\uninstall.exe", "C:\\Apps\\Kelo\\"},
        {"\"C:\\Apps\\Kelo\\uninstall.exe\"", "C:\\Apps\\Kelo\\"},
        {"C:\\Program Files\\Kelo\\uninstall.exe", "C:\\Program Files\\Kelo\\"},
        {"\"C:\\Program Files\\Kelo\\uninstall.exe\"", "C:\\Program Files\\Kelo\\"},
        {"\"C:\\Program Files\\Kelo\\uninstall.exe\" /S", "C:\\Program Files\\Kelo\\"},
        {"\"C:\\Program Files\\Kelo\\uninstall.exe", "C:\\Program Files\\Kelo\\"},  // unclosed
        {"D:\\Sound\\Kelo\\uninstall.exe", "D:\\Sound\\Kelo\\"},
        {"%ProgramFiles%\\Kelo\\u.exe", "%ProgramFiles%\\Kelo\\"},  // not expanded
        {"C:\\Kelo\\", "C:\\"},   // the last character is never examined
        {"\\x", "\\"},
    };
    for (const auto& c : cases) {
        std::optional<std::string> folder = FolderOfUninstallCommand(c.command);
        ASSERT_TRUE(folder.has_value()) << "command: " << c.command;
        EXPECT_EQ(*folder, c.folder) << "command: " << c.command;
    }
}

TEST(FolderOfUninstallCommand, IgnoresCommandsWithoutAFolder) {
    for (const char* command : {"", "uninstall.exe", "\\", "C:\\", "\"\"", "\"uninstall.exe\"",
                                "\"", "\"C:\\\""})
        EXPECT_FALSE(FolderOfUninstallCommand(command).has_value()) << "command: " << command;
}

TEST(FolderOfUninstallCommand, KeepsADoubleByteFolderWhole) {
    // "表" in code page 932 is 0x95 0x5C: its second byte is no separator.
    const SystemCodePage japanese(932);
    EXPECT_EQ(FolderOfUninstallCommand("\"D:\\Kelo\x95\x5C\\uninstall.exe\""), "D:\\Kelo\x95\x5C\\");
    // A value that ends in that character names the drive's root as its folder.
    EXPECT_EQ(FolderOfUninstallCommand("D:\\Kelo\x95\x5C"), "D:\\");
}

// The native entry when it names a folder, the 32-bit one only otherwise:
// an unreadable native entry does not hide an older 32-bit registration.
TEST(RegisteredFolder, TheNativeEntryFirstThenThe32BitOne) {
    const EntryReading none{}, unreadable{EntryState::Unreadable, {}};
    const EntryReading native{EntryState::NamesFolder, "C:\\Program Files\\Kelo\\"};
    const EntryReading wow32{EntryState::NamesFolder, "D:\\Sound\\Kelo\\"};
    EXPECT_EQ(RegisteredFolder(native, wow32), native.folder);
    EXPECT_EQ(RegisteredFolder(none, wow32), wow32.folder);
    EXPECT_EQ(RegisteredFolder(unreadable, wow32), wow32.folder);
    EXPECT_EQ(RegisteredFolder(none, unreadable), std::nullopt);
    EXPECT_EQ(RegisteredFolder(none, none), std::nullopt);
}

TEST(Wow6432KeyPath, InsertsTheNodeAfterTheFirstBackslash) {
    EXPECT_EQ(Wow6432KeyPath("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"),
              "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
}

}  // namespace
}  // namespace kelo::system
