#include "system/system_folders.h"

#include "product/product.h"
#include "system_test_support.h"

namespace kelo::system {
namespace {

using namespace kelo::testing;

// The group of a Russian interface, as this system's code page spells it.
std::string RussianGroupName() { return DisplayNameForFolders(product::kDisplayNameRuWide, "Kelo"); }

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";

class SystemFoldersTest : public SetupStateTest {
protected:
    void SetUp() override {
        SetupStateTest::SetUp();
        ClearEntries();
    }
    void TearDown() override {
        ClearEntries();
        SetupStateTest::TearDown();
    }
    static void ClearEntries() {
        DeleteRawTree(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_64KEY);
        DeleteRawTree(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_32KEY);
    }
    // An earlier installation's entry; `view` KEY_WOW64_32KEY puts it where
    // a 32-bit installer on 64-bit Windows writes it (WOW6432Node).
    static void Register(REGSAM view, const std::string& command) {
        platform::UniqueKey key = CreateRawKey(HKEY_LOCAL_MACHINE, kEntry, view);
        SetRawString(key.get(), "UninstallString", command);
    }
};

TEST_F(SystemFoldersTest, ACleanSystemGivesTheDefaultFolderAndTheShellFolders) {
    ASSERT_TRUE(ReadSystemFolders());
    const driver::SetupState& s = driver::Setup();
    EXPECT_TRUE(s.HasInstallRights);
    EXPECT_EQ(s.InstallDir, "C:\\Program Files\\Kelo\\");
    EXPECT_EQ(s.UninstallKeyPath, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

    const std::string common = ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs").Text();
    const std::string user = ReadRaw(HKEY_CURRENT_USER, kShellFolders, "Programs").Text();
    ASSERT_FALSE(common.empty());
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(s.StartMenuDir, common + "\\Kelo\\");
    EXPECT_EQ(s.UserStartMenuDirLatin, user + "\\Kelo\\");
    EXPECT_EQ(s.UserStartMenuDirDisplay, user + "\\" + RussianGroupName() + "\\");
    EXPECT_EQ(s.CommonDesktopDir,
              ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop").Text() + "\\");
    EXPECT_EQ(s.StartupDir, ReadRaw(HKEY_CURRENT_USER, kShellFolders, "Startup").Text() + "\\");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SystemFoldersTest, TheRussianInterfaceNamesTheAllUsersGroupInRussian) {
    driver::Setup().RussianUI = true;
    ASSERT_TRUE(ReadSystemFolders());
    const std::string common = ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs").Text();
    EXPECT_EQ(driver::Setup().StartMenuDir, common + "\\" + RussianGroupName() + "\\");
}

// "Кело" where the system's code page can spell it (Windows-1251, UTF-8),
// else the Latin name: question marks would name no folder, or another one.
TEST(DisplayNameForFolders, SpelledInTheSystemsCodePageOrLatin) {
    EXPECT_EQ(DisplayNameForFolders(L"Kelo-sr", "Kelo"), "Kelo-sr");
    const UINT acp = ::GetACP();
    const std::string russian = DisplayNameForFolders(L"\u041A\u0435\u043B\u043E", "Kelo");
    if (acp == 1251) EXPECT_EQ(russian, "\xCA\xE5\xEB\xEE");
    else if (acp == CP_UTF8) EXPECT_EQ(russian, "\xD0\x9A\xD0\xB5\xD0\xBB\xD0\xBE");
    else if (acp == 1252 || acp == 932) EXPECT_EQ(russian, "Kelo") << acp;
    if (acp == 1252 || acp == 1251) EXPECT_EQ(DisplayNameForFolders(L"\u5378\u8F7D", "Kelo"), "Kelo");
}

TEST_F(SystemFoldersTest, AnEarlierInstallationKeepsItsFolderNativeEntryFirst) {
    struct Case {
        const char* what;
        const char* native;  // nullptr: no entry
        const char* wow;
        const char* installDir;
    } cases[] = {
        {"32-bit entry only", nullptr, "D:\\Sound\\Kelo\\uninstall.exe", "D:\\Sound\\Kelo\\"},
        {"native entry only", "E:\\Apps\\Kelo\\uninstall.exe", nullptr, "E:\\Apps\\Kelo\\"},
        {"both", "E:\\Apps\\Kelo\\uninstall.exe", "D:\\Sound\\Kelo\\uninstall.exe",
         "E:\\Apps\\Kelo\\"},
        {"quoted, as this installer writes it", "\"C:\\Program Files\\Audio Kelo\\uninstall.exe\"",
         nullptr, "C:\\Program Files\\Audio Kelo\\"},
        {"native names no folder", "uninstall.exe", "D:\\Sound\\Kelo\\uninstall.exe",
         "D:\\Sound\\Kelo\\"},
        {"no usable entry", "uninstall.exe", nullptr, "C:\\Program Files\\Kelo\\"},
    };
    for (const auto& c : cases) {
        ClearEntries();
        if (c.native) Register(KEY_WOW64_64KEY, c.native);
        if (c.wow) Register(KEY_WOW64_32KEY, c.wow);
        ASSERT_TRUE(ReadSystemFolders()) << c.what;
        EXPECT_EQ(driver::Setup().InstallDir, c.installDir) << c.what;
    }
}

// The shell folders are read from a stand-in for the Windows key, so that the
// missing and the damaged cases can be arranged without harming the prefix.
class StandInShellFoldersTest : public SystemFoldersTest {
protected:
    const std::string kBase = "Software\\KeloTests\\Windows\\";
    void SetUp() override {
        SystemFoldersTest::SetUp();
        Clear();
        driver::Setup().WindowsKeyPath = kBase;
    }
    void TearDown() override {
        Clear();
        SystemFoldersTest::TearDown();
    }
    void Clear() {
        DeleteRawTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests");
        DeleteRawTree(HKEY_CURRENT_USER, "Software\\KeloTests");
    }
    platform::UniqueKey Key(HKEY root, const std::string& sub = "") {
        return CreateRawKey(root, kBase + sub, KEY_WOW64_64KEY);
    }
};

TEST_F(StandInShellFoldersTest, MissingValuesLeaveFoldersEmptyAndTheGroupGoesToTheUser) {
    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "D:\\Apps");
    Key(HKEY_LOCAL_MACHINE, "Explorer\\Shell Folders");  // no values at all
    SetRawString(Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders").get(), "Programs",
                 "C:\\Me\\Programs");
    ASSERT_TRUE(ReadSystemFolders());
    const driver::SetupState& s = driver::Setup();
    EXPECT_TRUE(s.HasInstallRights);
    EXPECT_EQ(s.InstallDir, "D:\\Apps\\Kelo\\");
    EXPECT_EQ(s.CommonDesktopDir, "");
    EXPECT_EQ(s.StartupDir, "");
    EXPECT_EQ(s.StartMenuDir, "C:\\Me\\Programs\\Kelo\\");
    EXPECT_EQ(s.UninstallKeyPath, kBase + "Uninstall\\");
}

TEST_F(StandInShellFoldersTest, AProgramFilesFolderThatCannotBeReadMeansNoRights) {
    // The key is missing: the same as a key the user may not open with full access.
    SetRawString(Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders").get(), "Programs", "C:\\P");
    ASSERT_TRUE(ReadSystemFolders());
    EXPECT_FALSE(driver::Setup().HasInstallRights);
    EXPECT_EQ(driver::Setup().InstallDir, "Kelo\\");

    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "\\\\server\\apps");
    ASSERT_TRUE(ReadSystemFolders());
    EXPECT_FALSE(driver::Setup().HasInstallRights);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StandInShellFoldersTest, UnreadableUserShellFoldersAreReportedAndFail) {
    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "D:\\Apps");
    SetRawString(Key(HKEY_LOCAL_MACHINE, "Explorer\\Shell Folders").get(), "Common Desktop",
                 "C:\\Desk");
    for (bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        boxes.clear();
        driver::Setup().RussianUI = russian;
        DeleteRawTree(HKEY_CURRENT_USER, "Software\\KeloTests");
        EXPECT_FALSE(ReadSystemFolders());
        // What was read before the failure stays.
        EXPECT_TRUE(driver::Setup().HasInstallRights);
        EXPECT_EQ(driver::Setup().CommonDesktopDir, "C:\\Desk\\");
        EXPECT_EQ(driver::Setup().Registry->CurrentKey(), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].flags, driver::kErrorBoxFlags);
        EXPECT_EQ(boxes[0].text, russian ? L"Нет доступа к системному реестру"
                                         : L"No access to system registry");
    }
}

// A value that holds no string (a DWORD, binary data) is as good as absent:
// the run goes on with what is left, and a later run is not stopped either.
TEST_F(StandInShellFoldersTest, ValuesOfTheWrongTypeCountAsAbsent) {
    const DWORD number = 7;
    const uint8_t raw[] = {'C', ':', '\\', 0};
    auto damage = [&](HKEY key, const char* name, bool binary) {
        if (binary) SetRaw(key, name, REG_BINARY, raw, sizeof raw);
        else SetRaw(key, name, REG_DWORD, &number, sizeof number);
    };
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "REG_BINARY" : "REG_DWORD");
        boxes.clear();
        Clear();
        ClearEntries();
        damage(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", binary);
        platform::UniqueKey common = Key(HKEY_LOCAL_MACHINE, "Explorer\\Shell Folders");
        damage(common.get(), "Common Desktop", binary);
        damage(common.get(), "Common Programs", binary);
        platform::UniqueKey user = Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders");
        damage(user.get(), "Programs", binary);
        damage(user.get(), "Startup", binary);
        // The earlier installation's entry lives below the stand-in key.
        platform::UniqueKey entry = Key(HKEY_LOCAL_MACHINE, "Uninstall\\Kelo");
        damage(entry.get(), "UninstallString", binary);

        ASSERT_TRUE(ReadSystemFolders());
        const driver::SetupState& s = driver::Setup();
        // The key opened with full access, so the user may install, into the
        // default program files folder.
        EXPECT_TRUE(s.HasInstallRights);
        ASSERT_GE(s.InstallDir.size(), 3u);
        EXPECT_EQ(s.InstallDir.substr(1, 2), ":\\");
        EXPECT_EQ(s.InstallDir.substr(s.InstallDir.size() - 6), "\\Kelo\\");
        EXPECT_EQ(s.CommonDesktopDir, "");
        EXPECT_EQ(s.StartupDir, "");
        // No Programs folder at all: a relative group, which the
        // registration step leaves alone.
        EXPECT_EQ(s.StartMenuDir, "Kelo\\");
        EXPECT_TRUE(boxes.empty());
    }
}

}  // namespace
}  // namespace kelo::system
