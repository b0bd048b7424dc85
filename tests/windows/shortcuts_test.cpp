#include "system/shortcuts.h"

#include "system_test_support.h"

namespace kelo::system {
namespace {

using namespace testing_support;

class ShortcutsTest : public SetupStateTest {
protected:
    platform::ComApartment com;
    TempFolder temp{"links"};
};

TEST_F(ShortcutsTest, ALinkCarriesTargetFolderDescriptionShowCommandAndIcon) {
    ASSERT_TRUE(com.Ok());
    const std::string target = temp.Path() + "Kelo.exe";
    WriteFileBytes(target, 10);
    const std::string linkFile = temp.Path() + "Kelo.lnk";
    ASSERT_TRUE(CreateShortcut(target, linkFile, "", "Line one\r\nLine two", 0));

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
    ASSERT_TRUE(CreateShortcut(target, other, "/quiet", "d", 2));
    p = ReadLink(other);
    EXPECT_EQ(p.arguments, "/quiet");
    EXPECT_EQ(p.iconIndex, 2);
}

TEST_F(ShortcutsTest, ALinkNamedInTheAnsiCodePageIsSavedUnderThatName) {
    // "Удаление программы.lnk" in Windows-1251 (the file name must survive
    // the conversion for the link object's Save); checked under any locale
    // by going back through the ANSI code page.
    const std::string name = "\xD3\xE4\xE0\xEB\xE5\xED\xE8\xE5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB.lnk";
    WCHAR wide[MAX_PATH];
    const int length = ::MultiByteToWideChar(CP_ACP, 0, (temp.Path() + name).c_str(), -1, wide,
                                             MAX_PATH);
    ASSERT_GT(length, 0);
    ASSERT_TRUE(CreateShortcut(temp.Path() + "x.exe", temp.Path() + name, "", "", 0));
    EXPECT_NE(::GetFileAttributesW(wide), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShortcutsTest, SavingIntoAMissingFolderFails) {
    EXPECT_FALSE(CreateShortcut(temp.Path() + "Kelo.exe", temp.Path() + "none\\Kelo.lnk", "", "", 0));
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

        EXPECT_TRUE(DeleteFolderTree(trailingBackslash ? group : temp.Path() + "Group"));
        EXPECT_FALSE(Exists(group));
        EXPECT_TRUE(Exists(temp.Path()));  // only the folder itself goes
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShortcutsTest, DeleteFolderTreeOfAMissingFolderOrAFileReportsFalse) {
    EXPECT_FALSE(DeleteFolderTree(temp.Path() + "absent\\"));
    WriteFileBytes(temp.Path() + "file", 1);
    EXPECT_FALSE(DeleteFolderTree(temp.Path() + "file"));
    EXPECT_TRUE(Exists(temp.Path() + "file"));
}

TEST_F(ShortcutsTest, TheAutostartLinkIsRemovedAndNothingElse) {
    driver::Setup().StartupDir = temp.Path();
    WriteFileBytes(temp.Path() + "Kelo.lnk", 10);
    WriteFileBytes(temp.Path() + "Other.lnk", 10);
    WriteFileBytes(temp.Path() + "kelo.exe.lnk", 10);
    RemoveAutostartShortcut();
    EXPECT_FALSE(Exists(temp.Path() + "Kelo.lnk"));
    EXPECT_TRUE(Exists(temp.Path() + "Other.lnk"));
    EXPECT_TRUE(Exists(temp.Path() + "kelo.exe.lnk"));

    // Nothing to delete, or no Startup folder known: nothing happens, nothing is shown.
    RemoveAutostartShortcut();
    driver::Setup().StartupDir = temp.Path() + "missing\\";
    RemoveAutostartShortcut();
    // With no Startup folder known, a Kelo.lnk of the current folder is not
    // taken for the autostart link.
    WriteFileBytes(temp.Path() + "Kelo.lnk", 10);
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(temp.Path().c_str()));
    driver::Setup().StartupDir = "";
    RemoveAutostartShortcut();
    ::SetCurrentDirectoryA(previous);
    EXPECT_TRUE(Exists(temp.Path() + "Kelo.lnk"));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace kelo::system
