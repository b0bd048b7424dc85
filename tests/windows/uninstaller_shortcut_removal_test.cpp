#include "uninstaller/shortcut_removal.h"

#include "platform/text_codec.h"
#include "system/shortcuts.h"

#include "system_test_support.h"

namespace kelo::uninstaller {
namespace {

using namespace kelo::testing;

class UninstallerShortcutRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com.Ok());
        for (const std::string& f : {install, other, group, russianGroup, desktop, startup})
            ASSERT_TRUE(::CreateDirectoryA(f.c_str(), nullptr)) << f;
    }
    void Link(const std::string& target, const std::string& linkFile) {
        LinkNamed(target, platform::FromAnsi(linkFile));
    }
    // A link named as the installer names it, after a module's text.
    void LinkNamed(const std::string& target, const std::wstring& linkFile) {
        ASSERT_TRUE(system::CreateShortcut(target, linkFile, "", L"", 0));
    }
    static bool ExistsNamed(const std::wstring& path) {
        return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    platform::ComApartment com;
    TempFolder temp{"unlinks"};
    const std::string install = temp.Path() + "Kelo\\";
    const std::string other = temp.Path() + "Apps Kelo\\";
    const std::string group = temp.Path() + "Kelo group\\";
    const std::string russianGroup = temp.Path() + "Russian group\\";
    const std::string desktop = temp.Path() + "Desktop\\";
    const std::string startup = temp.Path() + "Startup\\";
    const ShortcutPlaces places{{group, russianGroup, temp.Path() + "No group\\"}, desktop, startup};
};

TEST_F(UninstallerShortcutRemoval, OnlyLinksIntoTheInstallFolderGo) {
    Link(install + "Kelo.exe", group + "Kelo.lnk");
    Link(install + "uninstall.exe", group + "Uninstall the program.lnk");
    // Named after the modules' texts, in scripts the system's code page may lack.
    const std::wstring kelo = L"\u041A\u0435\u043B\u043E", keroJa = L"\u30B1\u30ED";
    LinkNamed(install + "Kelo.exe", platform::FromAnsi(russianGroup) + kelo + L".lnk");
    LinkNamed(install + "Kelo.exe", platform::FromAnsi(russianGroup) + keroJa + L".lnk");
    Link(install + "Kelo.exe", desktop + "Kelo.lnk");
    LinkNamed(install + "Kelo.exe", platform::FromAnsi(desktop) + kelo + L".lnk");
    LinkNamed(install + "Kelo.exe", platform::FromAnsi(desktop) + keroJa + L".lnk");
    Link(install + "Kelo.exe", startup + "Kelo.lnk");
    // Another installation's links, and the user's own things.
    Link(other + "Kelo.exe", desktop + "Kelo 2.lnk");
    Link(install + "Kelo.exe", desktop + "My sound.lnk");  // not a name the installer gives
    Link(other + "Kelo.exe", startup + "Other.lnk");

    const std::vector<std::string> left =
        RemoveShortcuts(places, {L"Kelo", kelo, keroJa, L"Kelo 2"}, install);
    EXPECT_TRUE(left.empty());
    EXPECT_FALSE(Exists(group)) << "the emptied group goes";
    EXPECT_FALSE(Exists(russianGroup));
    EXPECT_FALSE(Exists(desktop + "Kelo.lnk"));
    EXPECT_FALSE(ExistsNamed(platform::FromAnsi(desktop) + kelo + L".lnk"));
    EXPECT_FALSE(ExistsNamed(platform::FromAnsi(desktop) + keroJa + L".lnk"));
    EXPECT_FALSE(Exists(startup + "Kelo.lnk"));
    EXPECT_TRUE(Exists(desktop + "Kelo 2.lnk")) << "named like ours, but another folder's";
    EXPECT_TRUE(Exists(desktop + "My sound.lnk"));
    EXPECT_TRUE(Exists(startup + "Other.lnk"));
}

TEST_F(UninstallerShortcutRemoval, AGroupWithTheUsersOwnLinksStays) {
    Link(install + "Kelo.exe", group + "Kelo.lnk");
    Link(other + "notes.txt", group + "Notes.lnk");
    WriteFileBytes(group + "readme.txt", 1);
    EXPECT_TRUE(RemoveShortcuts(places, {L"Kelo"}, install).empty());
    EXPECT_FALSE(Exists(group + "Kelo.lnk"));
    EXPECT_TRUE(Exists(group + "Notes.lnk"));
    EXPECT_TRUE(Exists(group + "readme.txt"));
}

TEST_F(UninstallerShortcutRemoval, ALinkThatCannotBeDeletedIsNamed) {
    Link(install + "Kelo.exe", desktop + "Kelo.lnk");
    platform::UniqueFile hold(::CreateFileA((desktop + "Kelo.lnk").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    EXPECT_EQ(RemoveShortcuts(places, {L"Kelo"}, install), std::vector<std::string>{desktop + "Kelo.lnk"});
}

TEST_F(UninstallerShortcutRemoval, AFileThatIsNoLinkIsNotTouched) {
    WriteFileBytes(desktop + "Kelo.lnk", 40);  // not a shell link at all
    EXPECT_TRUE(RemoveShortcuts(places, {L"Kelo"}, install).empty());
    EXPECT_TRUE(Exists(desktop + "Kelo.lnk"));
}

}  // namespace
}  // namespace kelo::uninstaller
