#include "system/system_folders.h"

#include "platform/text_codec.h"
#include "product/product.h"
#include "system_test_support.h"

namespace kelo::system {
namespace {

using namespace kelo::testing;

// A path of the system's code page as the shell folders are kept: UTF-16.
std::wstring W(const std::string& path) { return platform::FromAnsi(path); }

// The group of a Russian interface, as this system's code page spells it.
std::wstring RussianGroupName() { return W(DisplayNameForFolders(product::kDisplayNameRuWide, "Kelo")); }

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";

class SystemFoldersTest : public RecordedBoxesTest {
protected:
    void SetUp() override {
        RecordedBoxesTest::SetUp();
        ClearEntries();
    }
    void TearDown() override {
        ClearEntries();
        RecordedBoxesTest::TearDown();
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
    // What the installer reads the folders with: the native view, the real
    // Windows key, the built-in Russian name for the group.
    FolderInputs inputs{platform::kAccess64,
                        false,
                        false,
                        product::kWindowsKeyPath,
                        product::kProgramName,
                        product::kDisplayNameRuWide};
};

TEST_F(SystemFoldersTest, ACleanSystemGivesTheDefaultFolderAndTheShellFolders) {
    const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    const SystemFolders& s = *folders;
    EXPECT_TRUE(s.hasInstallRights);
    EXPECT_EQ(s.installDir, "C:\\Program Files\\Kelo\\");
    EXPECT_EQ(s.uninstallKeyPath, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

    const std::string common = ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs").Text();
    const std::string user = ReadRaw(HKEY_CURRENT_USER, kShellFolders, "Programs").Text();
    ASSERT_FALSE(common.empty());
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(s.startMenuDir, W(common + "\\Kelo\\"));
    EXPECT_EQ(s.userStartMenuDirLatin, W(user + "\\Kelo\\"));
    EXPECT_EQ(s.userStartMenuDirDisplay, W(user + "\\") + RussianGroupName() + L"\\");
    EXPECT_EQ(s.commonDesktopDir,
              W(ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop").Text() + "\\"));
    EXPECT_EQ(s.startupDir, W(ReadRaw(HKEY_CURRENT_USER, kShellFolders, "Startup").Text() + "\\"));
    EXPECT_FALSE(s.startupUnreadable);
    EXPECT_FALSE(s.userProgramsUnreadable);
    EXPECT_FALSE(s.installationRegistered);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SystemFoldersTest, TheRussianInterfaceNamesTheAllUsersGroupInRussian) {
    inputs.russianUI = true;
    const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    const std::string common = ReadRaw(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs").Text();
    EXPECT_EQ(folders->startMenuDir, W(common + "\\") + RussianGroupName() + L"\\");
}

// "Кело" where the system's code page can spell it (Windows-1251, UTF-8),
// else the Latin name: question marks would name no folder, or another one.
// Whether the system's code page spells the name, asked of Windows itself:
// no default character and no best-fit look-alike (UTF-8 spells everything).
bool CodePageSpells(const std::wstring& name) {
    const UINT acp = ::GetACP();
    if (acp == CP_UTF8) return true;
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(acp, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr,
                                        &usedDefault);
    return n > 0 && !usedDefault;
}

std::wstring FromCodePage(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                        wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? n : 0);
    return wide;
}

TEST(DisplayNameForFolders, SpelledInTheSystemsCodePageOrLatin) {
    EXPECT_EQ(DisplayNameForFolders(L"Kelo-sr", "Kelo"), "Kelo-sr");
    const UINT acp = ::GetACP();
    // On any code page: the name itself where the code page spells it, else
    // the Latin one.
    for (const wchar_t* name : {L"\u041A\u0435\u043B\u043E", L"K\u00E9lo", L"\u30B1\u30ED", L"\u5378\u8F7D",
                                L"\u0141\u00F3d\u017A"}) {
        const std::string folder = DisplayNameForFolders(name, "Kelo");
        if (CodePageSpells(name))
            EXPECT_EQ(FromCodePage(folder), name) << "code page " << acp;
        else
            EXPECT_EQ(folder, "Kelo") << "code page " << acp;
    }
    // And spelled out for the code pages of the machines here.
    const std::string russian = DisplayNameForFolders(L"\u041A\u0435\u043B\u043E", "Kelo");
    if (acp == 1251) {
        EXPECT_EQ(russian, "\xCA\xE5\xEB\xEE");
    } else if (acp == CP_UTF8) {
        EXPECT_EQ(russian, "\xD0\x9A\xD0\xB5\xD0\xBB\xD0\xBE");
    } else if (acp == 1252 || acp == 932) {
        EXPECT_EQ(russian, "Kelo") << acp;
    }
    if (acp == 1252 || acp == 1251) {
        EXPECT_EQ(DisplayNameForFolders(L"\u5378\u8F7D", "Kelo"), "Kelo");
    }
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
        const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
        ASSERT_TRUE(folders) << c.what;
        EXPECT_EQ(folders->installDir, c.installDir) << c.what;
        // An entry that names no folder is still an installation's.
        EXPECT_EQ(folders->installationRegistered, c.native || c.wow) << c.what;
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
        inputs.windowsKeyPath = kBase;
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
    const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    const SystemFolders& s = *folders;
    EXPECT_TRUE(s.hasInstallRights);
    EXPECT_EQ(s.installDir, "D:\\Apps\\Kelo\\");
    EXPECT_EQ(s.commonDesktopDir, L"");
    EXPECT_EQ(s.startupDir, L"");
    EXPECT_FALSE(s.startupUnreadable) << "a missing value is no folder, not an unread one";
    EXPECT_EQ(s.startMenuDir, L"C:\\Me\\Programs\\Kelo\\");
    EXPECT_EQ(s.uninstallKeyPath, kBase + "Uninstall\\");
}

TEST_F(StandInShellFoldersTest, AProgramFilesFolderThatCannotBeReadMeansNoRights) {
    // The key is missing: the same as a key the user may not open with full access.
    SetRawString(Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders").get(), "Programs", "C:\\P");
    std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    EXPECT_FALSE(folders->hasInstallRights);
    EXPECT_EQ(folders->installDir, "Kelo\\");

    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "\\\\server\\apps");
    folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    EXPECT_FALSE(folders->hasInstallRights);
    EXPECT_TRUE(boxes.empty());
}

// A user who may read the Windows key but not write it is refused it with
// full access: no rights, though the key names a good folder.
TEST_F(StandInShellFoldersTest, AWindowsKeyRefusedToFullAccessMeansNoRights) {
    SetRawString(Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders").get(), "Programs", "C:\\P");
    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "C:\\Program Files");
    std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    ASSERT_TRUE(folders->hasInstallRights);  // the same key, open to all

    const std::string windowsKey = kBase.substr(0, kBase.size() - 1);
    SetKeyAccess(HKEY_LOCAL_MACHINE, windowsKey, kReadOnlyKey);
    platform::ScopeExit restore([&] { RestoreKeyAccess(HKEY_LOCAL_MACHINE, windowsKey); });
    folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    EXPECT_FALSE(folders->hasInstallRights);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StandInShellFoldersTest, UnreadableUserShellFoldersAreReportedAndFail) {
    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "D:\\Apps");
    SetRawString(Key(HKEY_LOCAL_MACHINE, "Explorer\\Shell Folders").get(), "Common Desktop",
                 "C:\\Desk");
    for (bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        boxes.clear();
        inputs.russianUI = russian;
        DeleteRawTree(HKEY_CURRENT_USER, "Software\\KeloTests");
        EXPECT_FALSE(ReadSystemFolders(inputs));
        // The caller reports it ("No access to system registry"): nothing
        // is shown here.
        EXPECT_TRUE(boxes.empty());
    }
}

// A user's profile named in a script that the system's code page (1252 here)
// cannot spell: the folders are read whole, not as question marks.
TEST_F(StandInShellFoldersTest, TheUsersFoldersAreReadInAnyScript) {
    SetRawString(Key(HKEY_LOCAL_MACHINE).get(), "ProgramFilesDir", "D:\\Apps");
    const std::wstring profile = L"C:\\users\\\u30C6\u30B9\u30C8\\";  // テスト
    platform::UniqueKey user = Key(HKEY_CURRENT_USER, "Explorer\\Shell Folders");
    for (const auto& [name, folder] : {std::pair{L"Programs", profile + L"Programs"},
                                       std::pair{L"Startup", profile + L"Startup"}})
        ASSERT_EQ(::RegSetValueExW(user.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->startupDir, profile + L"Startup\\");
    EXPECT_EQ(folders->userStartMenuDirLatin, profile + L"Programs\\Kelo\\");
    // No all-users Programs folder here: the group goes to the user's.
    EXPECT_EQ(folders->startMenuDir, profile + L"Programs\\Kelo\\");
    EXPECT_FALSE(folders->startupUnreadable);
    EXPECT_FALSE(folders->userProgramsUnreadable);
}

// A value that holds no string (a DWORD, binary data) does not stop the run,
// nor a later one: an all-users folder counts as absent; the user's folders,
// where the setup removes things, are told as unread.
TEST_F(StandInShellFoldersTest, ValuesOfTheWrongTypeDoNotStopTheRun) {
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

        const std::optional<SystemFolders> folders = ReadSystemFolders(inputs);
        ASSERT_TRUE(folders);
        const SystemFolders& s = *folders;
        // The key opened with full access, so the user may install, into the
        // default program files folder.
        EXPECT_TRUE(s.hasInstallRights);
        ASSERT_GE(s.installDir.size(), 3u);
        EXPECT_EQ(s.installDir.substr(1, 2), ":\\");
        EXPECT_EQ(s.installDir.substr(s.installDir.size() - 6), "\\Kelo\\");
        EXPECT_EQ(s.commonDesktopDir, L"");
        EXPECT_EQ(s.startupDir, L"");
        EXPECT_TRUE(s.startupUnreadable);
        EXPECT_TRUE(s.userProgramsUnreadable);
        // No Programs folder at all: a relative group, which the
        // registration step leaves alone.
        EXPECT_EQ(s.startMenuDir, L"Kelo\\");
        EXPECT_TRUE(boxes.empty());
    }
}

}  // namespace
}  // namespace kelo::system
