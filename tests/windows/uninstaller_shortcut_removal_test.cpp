/*
 * Exercises RemoveShortcuts against real folders and shell links in a temporary folder. The
 * fixture creates the install, other-install, group, second-group, desktop and startup folders,
 * and a ShortcutPlaces naming three groups (the third never created), the desktop and the startup
 * folder. Each test lays out links with system::CreateShortcut, calls RemoveShortcuts with the
 * names the installer gives and the install folder, then checks what remains and which paths come
 * back as not removed. A link must both bear a given name and point into the install folder to go;
 * an emptied group folder goes with its links.
 */
#include "uninstaller/shortcut_removal.h"

#include "platform/text_codec.h"
#include "system/shortcuts.h"

#include "system_test_support.h"

namespace kelo::uninstaller {
namespace {

using namespace kelo::testing;

class UninstallerShortcutRemoval : public ::testing::Test {
protected:
    // CreateDirectoryA fails on a folder that already exists, so a leftover folder stops the test
    // here rather than mixing old links into the checks.
    void SetUp() override {
        ASSERT_TRUE(com.Ok());
        for (const std::string& f : {install, other, group, russianGroup, desktop, startup})
            ASSERT_TRUE(::CreateDirectoryA(f.c_str(), nullptr)) << f;
    }
    void Link(const std::string& target, const std::string& linkFile) {
        // Narrow paths are widened with FromAnsi so that both helpers end in the same wide call.
        LinkNamed(target, platform::FromAnsi(linkFile));
    }
    // A link named as the installer names it, after a module's text.
    void LinkNamed(const std::string& target, const std::wstring& linkFile) {
        // An ASSERT in a helper returns only from the helper, so the calling test goes on after a
        // failed link.
        ASSERT_TRUE(system::CreateShortcut(target, linkFile, "", L"", 0));
    }
    // Works on wide paths, for names outside the system's code page that the narrow Exists cannot
    // spell.
    static bool ExistsNamed(const std::wstring& path) {
        return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Declared first, so the apartment is up before any member below and is torn down after the
    // temporary folder.
    platform::ComApartment com;
    TempFolder temp{"unlinks"};
    // These paths are built from temp, which is declared above them, so it already exists when
    // they are initialized.
    const std::string install = temp.Path() + "Kelo\\";
    const std::string other = temp.Path() + "Apps Kelo\\";
    const std::string group = temp.Path() + "Kelo group\\";
    const std::string russianGroup = temp.Path() + "Russian group\\";
    const std::string desktop = temp.Path() + "Desktop\\";
    const std::string startup = temp.Path() + "Startup\\";
    // The third group is never created, so RemoveShortcuts must pass over a group folder that does
    // not exist.
    const ShortcutPlaces places{{platform::FromAnsi(group), platform::FromAnsi(russianGroup),
                                 platform::FromAnsi(temp.Path() + "No group\\")},
                                platform::FromAnsi(desktop),
                                platform::FromAnsi(startup)};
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
    // Points into the install folder but bears no given name, so it must stay.
    Link(install + "Kelo.exe", desktop + "My sound.lnk");  // not a name the installer gives
    Link(other + "Kelo.exe", startup + "Other.lnk");

    // "Kelo 2" is among the names, so the desktop link of that name stays only because its target
    // lies in the other folder.
    const std::vector<std::string> left =
        RemoveShortcuts(places, {L"Kelo", kelo, keroJa, L"Kelo 2"}, install);
    EXPECT_TRUE(left.empty());
    // The group held only the two links to the install folder, so the folder itself is removed
    // once they go.
    EXPECT_FALSE(Exists(group)) << "the emptied group goes";
    EXPECT_FALSE(Exists(russianGroup));
    EXPECT_FALSE(Exists(desktop + "Kelo.lnk"));
    EXPECT_FALSE(ExistsNamed(platform::FromAnsi(desktop) + kelo + L".lnk"));
    EXPECT_FALSE(ExistsNamed(platform::FromAnsi(desktop) + keroJa + L".lnk"));
    EXPECT_FALSE(Exists(startup + "Kelo.lnk"));
    // Proves that a matching name alone does not remove a link.
    EXPECT_TRUE(Exists(desktop + "Kelo 2.lnk")) << "named like ours, but another folder's";
    EXPECT_TRUE(Exists(desktop + "My sound.lnk"));
    EXPECT_TRUE(Exists(startup + "Other.lnk"));
}

// A user's profile named in a script that the system's code page (1252
// here) cannot spell: the Startup link and the group there go all the same.
TEST_F(UninstallerShortcutRemoval, FoldersInAnyScriptAreLookedAt) {
    // The profile exists only under a wide name, so every path below is built and checked with the
    // W functions.
    const std::wstring profile = platform::FromAnsi(temp.Path()) + L"\u30C6\u30B9\u30C8\\";  // テスト
    const std::wstring japaneseStartup = profile + L"Startup\\", japaneseGroup = profile + L"Kelo\\";
    for (const std::wstring& folder : {profile, japaneseStartup, japaneseGroup})
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    LinkNamed(install + "Kelo.exe", japaneseStartup + L"Kelo.lnk");
    LinkNamed(install + "Kelo.exe", japaneseGroup + L"Kelo.lnk");
    // The empty desktop entry gives RemoveShortcuts no desktop folder to search.
    const ShortcutPlaces japanese{{japaneseGroup}, L"", japaneseStartup};
    EXPECT_TRUE(RemoveShortcuts(japanese, {L"Kelo"}, install).empty());
    EXPECT_FALSE(ExistsNamed(japaneseStartup + L"Kelo.lnk"));
    EXPECT_FALSE(ExistsNamed(japaneseGroup)) << "the emptied group goes";
    // The test's folder is emptied through the A functions, which cannot name these.
    ::RemoveDirectoryW(japaneseStartup.c_str());
    ::RemoveDirectoryW(profile.c_str());
}

TEST_F(UninstallerShortcutRemoval, AGroupWithTheUsersOwnLinksStays) {
    Link(install + "Kelo.exe", group + "Kelo.lnk");
    Link(other + "notes.txt", group + "Notes.lnk");
    // A file that is no link keeps the group folder from being emptied.
    WriteFileBytes(group + "readme.txt", 1);
    EXPECT_TRUE(RemoveShortcuts(places, {L"Kelo"}, install).empty());
    EXPECT_FALSE(Exists(group + "Kelo.lnk"));
    EXPECT_TRUE(Exists(group + "Notes.lnk"));
    EXPECT_TRUE(Exists(group + "readme.txt"));
}

TEST_F(UninstallerShortcutRemoval, ALinkThatCannotBeDeletedIsNamed) {
    Link(install + "Kelo.exe", desktop + "Kelo.lnk");
    // The handle shares reading only, not deletion, so deleting the link fails while hold is open.
    platform::UniqueFile hold(::CreateFileA((desktop + "Kelo.lnk").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    // The link that could not be deleted comes back as its narrow path, and no other path is
    // returned.
    EXPECT_EQ(RemoveShortcuts(places, {L"Kelo"}, install), std::vector<std::string>{desktop + "Kelo.lnk"});
}

TEST_F(UninstallerShortcutRemoval, AFileThatIsNoLinkIsNotTouched) {
    // Bears a given name but is no shell link, so no target can be read from it.
    WriteFileBytes(desktop + "Kelo.lnk", 40);  // not a shell link at all
    EXPECT_TRUE(RemoveShortcuts(places, {L"Kelo"}, install).empty());
    EXPECT_TRUE(Exists(desktop + "Kelo.lnk"));
}

}  // namespace
}  // namespace kelo::uninstaller
