#include "system/shortcuts.h"

#include "platform/text_codec.h"
#include "system_test_support.h"

namespace kelo::system {
namespace {

using namespace kelo::testing;

class ShortcutsTest : public RecordedBoxesTest {
protected:
    platform::ComApartment com;
    TempFolder temp{"links"};
};

TEST_F(ShortcutsTest, ALinkCarriesTargetFolderDescriptionShowCommandAndIcon) {
    ASSERT_TRUE(com.Ok());
    const std::string target = temp.Path() + "Kelo.exe";
    WriteFileBytes(target, 10);
    const std::string linkFile = temp.Path() + "Kelo.lnk";
    ASSERT_TRUE(CreateShortcut(target, platform::FromAnsi(linkFile), "", L"Line one\r\nLine two", 0));

    LinkProperties p = ReadLink(linkFile);
    EXPECT_EQ(p.path, target);
    EXPECT_EQ(p.workingFolder, temp.Path());  // with its trailing backslash
    EXPECT_EQ(p.description, "Line one\r\nLine two");
    EXPECT_EQ(p.arguments, "");
    EXPECT_EQ(p.showCommand, SW_SHOW);
    EXPECT_EQ(p.iconFile, target);
    EXPECT_EQ(p.iconIndex, 0);

    // Arguments and another icon index are passed through as given.
    const std::string other = temp.Path() + "other.lnk";
    ASSERT_TRUE(CreateShortcut(target, platform::FromAnsi(other), "/quiet", L"d", 2));
    p = ReadLink(other);
    EXPECT_EQ(p.arguments, "/quiet");
    EXPECT_EQ(p.iconIndex, 2);
}

// A module's name and description reach the link as they are, whatever the
// system's code page: the names of several scripts side by side, each read
// back through the W functions.
TEST_F(ShortcutsTest, NamesAndDescriptionsOfAnyScriptAreSavedAsTheyAre) {
    const std::wstring texts[] = {
        L"\u0423\u0434\u0430\u043B\u0435\u043D\u0438\u0435 \u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B",  // Удаление программы
        L"\u30B1\u30ED\u8868",         // Japanese, with a character whose Shift-JIS form ends in 0x5C
        L"\u5378\u8F7D\u7A0B\u5E8F",  // Chinese
        L"\uD504\uB85C\uADF8\uB7A8",  // Korean
    };
    const std::string target = temp.Path() + "Kelo.exe";
    for (const std::wstring& text : texts) {
        const std::wstring link = platform::FromAnsi(temp.Path()) + text + L".lnk";
        ASSERT_TRUE(CreateShortcut(target, link, "", text + L"\r\n" + text, 0));
        EXPECT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);

        platform::ComPtr<IShellLinkW> shellLink;
        ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IShellLinkW, shellLink.put_void())));
        platform::ComPtr<IPersistFile> file;
        ASSERT_TRUE(shellLink.As(file));
        ASSERT_TRUE(SUCCEEDED(file->Load(link.c_str(), STGM_READ)));
        wchar_t description[INFOTIPSIZE] = L"";
        ASSERT_TRUE(SUCCEEDED(shellLink->GetDescription(description, INFOTIPSIZE)));
        EXPECT_EQ(std::wstring(description), text + L"\r\n" + text);
    }
}

TEST_F(ShortcutsTest, SavingIntoAMissingFolderFails) {
    EXPECT_FALSE(CreateShortcut(temp.Path() + "Kelo.exe", platform::FromAnsi(temp.Path() + "none\\Kelo.lnk"),
                                "", L"", 0));
    EXPECT_FALSE(Exists(temp.Path() + "none"));
}

TEST_F(ShortcutsTest, DeleteFolderTreeRemovesEverythingWithoutAsking) {
    for (bool trailingBackslash : {true, false}) {
        const std::string group = temp.Path() + "Group\\";
        ASSERT_TRUE(::CreateDirectoryA(group.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((group + "Sub").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((group + "Sub\\Deeper").c_str(), nullptr));
        WriteFileBytes(group + "Kelo.lnk", 100);
        WriteFileBytes(group + "Sub\\Deeper\\note.txt", 5);
        WriteFileBytes(group + "locked.txt", 5);
        ::SetFileAttributesA((group + "locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);

        EXPECT_TRUE(DeleteFolderTree(platform::FromAnsi(trailingBackslash ? group : temp.Path() + "Group")));
        EXPECT_FALSE(Exists(group));
        EXPECT_TRUE(Exists(temp.Path()));  // only the folder itself goes
    }
    EXPECT_TRUE(boxes.empty());
}

// A group named in a script that the system's code page cannot spell.
TEST_F(ShortcutsTest, DeleteFolderTreeTakesAFolderInAnyScript) {
    const std::wstring group = platform::FromAnsi(temp.Path()) + L"\u30C6\u30B9\u30C8\\";
    // (left by an earlier run whose deletion failed: the test folder is
    // emptied through the A functions, which cannot name it)
    ASSERT_TRUE(::CreateDirectoryW(group.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    platform::UniqueFile(::CreateFileW((group + L"Kelo.lnk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_TRUE(DeleteFolderTree(group));
    EXPECT_EQ(::GetFileAttributesW(group.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShortcutsTest, DeleteFolderTreeOfAMissingFolderOrAFileReportsFalse) {
    EXPECT_FALSE(DeleteFolderTree(platform::FromAnsi(temp.Path() + "absent\\")));
    WriteFileBytes(temp.Path() + "file", 1);
    EXPECT_FALSE(DeleteFolderTree(platform::FromAnsi(temp.Path() + "file")));
    EXPECT_TRUE(Exists(temp.Path() + "file"));
}

}  // namespace
}  // namespace kelo::system
