#include "install/folder_security.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace kelo::install {
namespace {

constexpr uint32_t kFullAccess = 0x001F01FF;     // FA
constexpr uint32_t kModify = 0x001301BF;         // M: read, write, execute, delete; no delete-child, no DACL
constexpr uint32_t kReadExecute = 0x001200A9;    // RX
constexpr uint32_t kAddFolder = 0x00000004;      // FILE_APPEND_DATA: add a subfolder
constexpr uint32_t kAddFile = 0x00000002;        // FILE_WRITE_DATA: add a file
constexpr uint32_t kDeleteChild = 0x00000040;
constexpr uint32_t kDelete = 0x00010000;
constexpr uint32_t kWriteDac = 0x00040000;
constexpr uint32_t kWriteOwner = 0x00080000;
constexpr uint32_t kGenericAll = 0x10000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kWineOpen = 0x001301FF;       // what Wine reads for a folder others may write (o+w)

constexpr uint8_t kOICI = 0x03;
constexpr uint8_t kOICIIO = 0x0B;
constexpr uint8_t kCIIO = 0x0A;

AccessEntry Allow(Who who, uint32_t mask, uint8_t flags = kOICI) { return {who, true, mask, flags}; }
AccessEntry Deny(Who who, uint32_t mask) { return {who, false, mask, kOICI}; }

FolderAcl Acl(Who owner, std::vector<AccessEntry> entries) { return {owner, std::move(entries)}; }

// What Windows gives C:\ (owner TrustedInstaller or Administrators): the
// system and administrators full control, users read and execute and may
// add folders, authenticated users may add folders, and, inherit-only,
// modify what is made below it.
FolderAcl SystemDriveRoot() {
    return Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Trusted, kFullAccess),
                              Allow(Who::Other, kReadExecute), Allow(Who::Other, kAddFolder, 0x02),
                              Allow(Who::Other, kAddFolder, 0x00),
                              Allow(Who::Other, 0x00010000 | 0xE0000000, kOICIIO)});
}

// What Windows gives C:\Program Files (owner TrustedInstaller): full
// control for TrustedInstaller, the system and administrators (some of it
// inherit-only), read and execute for users, and CREATOR OWNER full
// control inherit-only.
FolderAcl ProgramFiles() {
    return Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess, 0), Allow(Who::Trusted, kGenericAll, kCIIO),
                              Allow(Who::Trusted, kModify, 0), Allow(Who::Trusted, kGenericAll, kOICIIO),
                              Allow(Who::Other, kReadExecute, 0), Allow(Who::Other, 0xA0000000, kOICIIO),
                              Allow(Who::Owner, kGenericAll, kOICIIO)});
}

// The root of a second drive that Windows formatted: Authenticated Users
// may modify everything, on the root itself too.
FolderAcl SecondDriveRoot() {
    return Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Trusted, kFullAccess),
                              Allow(Who::Other, kModify), Allow(Who::Other, kReadExecute)});
}

// A folder made under C:\ by anyone: it inherits modify for authenticated users.
FolderAcl MadeUnderSystemRoot(Who owner) {
    return Acl(owner, {Allow(Who::Trusted, kFullAccess, 0x13), Allow(Who::Other, kModify, 0x10),
                       Allow(Who::Other, 0x00010000 | 0xE0000000, 0x1B), Allow(Who::Other, kReadExecute, 0x13)});
}

TEST(IsSafeFolder, OwnerAndEveryRightThatChangesTheFolder) {
    struct Case { const char* what; FolderAcl acl; bool safe; } cases[] = {
        {"protected install folder", Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Trusted, kFullAccess), Allow(Who::Other, kReadExecute)}), true},
        {"owned by a user", Acl(Who::Other, {Allow(Who::Trusted, kFullAccess), Allow(Who::Other, kReadExecute)}), false},
        {"owned by an administrator, no DACL", {Who::Trusted, std::nullopt}, false},
        {"empty DACL", Acl(Who::Trusted, {}), true},
        {"made under C:\\ by an administrator", MadeUnderSystemRoot(Who::Trusted), false},
        {"a named account may modify", Acl(Who::Trusted, {Allow(Who::Other, kModify)}), false},
        {"users may add folders", Acl(Who::Trusted, {Allow(Who::Other, kAddFolder, 0x02)}), false},
        {"users may add files", Acl(Who::Trusted, {Allow(Who::Other, kAddFile)}), false},
        {"users may delete", Acl(Who::Trusted, {Allow(Who::Other, kDelete)}), false},
        {"users may delete what it holds", Acl(Who::Trusted, {Allow(Who::Other, kDeleteChild)}), false},
        {"users may change permissions", Acl(Who::Trusted, {Allow(Who::Other, kWriteDac)}), false},
        {"users may take ownership", Acl(Who::Trusted, {Allow(Who::Other, kWriteOwner)}), false},
        {"users may write what it holds (inherit-only)", Acl(Who::Trusted, {Allow(Who::Other, kGenericWrite, kOICIIO)}), false},
        {"generic all for users", Acl(Who::Trusted, {Allow(Who::Other, kGenericAll)}), false},
        {"Wine: others may write (o+w)", Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Other, kWineOpen)}), false},
        {"Wine: others may read", Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Other, kReadExecute)}), true},
        {"CREATOR OWNER read as a trusted owner", Acl(Who::Trusted, {Allow(Who::Owner, kGenericAll, kOICIIO)}), true},
        {"deny entries are not weighed", Acl(Who::Trusted, {Deny(Who::Other, kFullAccess), Allow(Who::Other, kModify)}), false},
        {"a deny entry alone changes nothing", Acl(Who::Trusted, {Deny(Who::Other, kModify), Allow(Who::Other, kReadExecute)}), true},
        {"Program Files itself", ProgramFiles(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeFolder(c.acl), c.safe) << c.what;
}

TEST(CanBeSwapped, RenameDeleteTakeOverOrTheNextOneThroughIt) {
    struct Case { const char* what; FolderAcl acl; bool root; bool swappable; } cases[] = {
        {"C:\\ as Windows gives it", SystemDriveRoot(), true, false},
        {"C:\\Program Files as Windows gives it", ProgramFiles(), false, false},
        {"a second drive's root: Authenticated Users modify", SecondDriveRoot(), true, false},
        {"the same on a folder: it can be renamed", SecondDriveRoot(), false, true},
        {"made under C:\\ (users may delete it)", MadeUnderSystemRoot(Who::Trusted), false, true},
        {"owned by a user", Acl(Who::Other, {Allow(Who::Trusted, kFullAccess)}), false, true},
        {"a root owned by a user", Acl(Who::Other, {Allow(Who::Trusted, kFullAccess)}), true, true},
        {"no DACL", {Who::Trusted, std::nullopt}, true, true},
        {"users may add files and folders only", Acl(Who::Trusted, {Allow(Who::Other, kAddFile | kAddFolder | kReadExecute)}), false, false},
        {"users may delete what it holds", Acl(Who::Trusted, {Allow(Who::Other, kDeleteChild)}), false, true},
        {"users may delete what a root holds", Acl(Who::Trusted, {Allow(Who::Other, kDeleteChild)}), true, true},
        {"users may change a root's permissions", Acl(Who::Trusted, {Allow(Who::Other, kWriteDac)}), true, true},
        {"users may take a root over", Acl(Who::Trusted, {Allow(Who::Other, kWriteOwner)}), true, true},
        {"generic all on a root", Acl(Who::Trusted, {Allow(Who::Other, kGenericAll, 0)}), true, true},
        {"inherit-only rights are judged where they arrive", Acl(Who::Trusted, {Allow(Who::Other, kFullAccess, kOICIIO)}), false, false},
        {"a named account may delete", Acl(Who::Trusted, {Allow(Who::Other, kDelete, 0)}), false, true},
        {"Wine: a tmpfs of mode 1777 as a root", Acl(Who::Trusted, {Allow(Who::Other, kWineOpen)}), true, true},
        {"Wine: a tmpfs of mode 755 as a root", Acl(Who::Trusted, {Allow(Who::Other, kReadExecute)}), true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CanBeSwapped(c.acl, c.root), c.swappable) << c.what;
}

TEST(JudgePath, TheFirstFolderOnTheWayThatCanBeSwapped) {
    const PathFolder systemRoot{"C:\\", true, SystemDriveRoot()};
    const PathFolder programFiles{"C:\\Program Files\\", false, ProgramFiles()};
    const PathFolder apps{"C:\\Apps\\", false, MadeUnderSystemRoot(Who::Other)};
    const PathFolder secondRoot{"D:\\", true, SecondDriveRoot()};
    const PathFolder unreadable{"C:\\Locked\\", false, std::nullopt};

    EXPECT_EQ(JudgePath({systemRoot, programFiles}, true).kind, PathVerdict::Kind::Safe);
    EXPECT_EQ(JudgePath({systemRoot}, true).kind, PathVerdict::Kind::Safe);  // C:\Kelo, C:\Apps\Kelo made anew
    EXPECT_EQ(JudgePath({secondRoot}, true).kind, PathVerdict::Kind::Safe);  // D:\Kelo
    const PathVerdict open = JudgePath({systemRoot, apps, programFiles}, true);
    EXPECT_EQ(open.kind, PathVerdict::Kind::Swappable);
    EXPECT_EQ(open.folder, "C:\\Apps\\");
    EXPECT_EQ(JudgePath({systemRoot, unreadable}, true).folder, "C:\\Locked\\");
    EXPECT_EQ(JudgePath({systemRoot}, false).kind, PathVerdict::Kind::NoPermissions);
}

TEST(FoldersAbove, RootFirstEachEndingInABackslash) {
    using V = std::vector<std::string>;
    EXPECT_EQ(FoldersAbove("C:\\Apps\\Kelo\\"), (V{"C:\\", "C:\\Apps\\"}));
    EXPECT_EQ(FoldersAbove("C:\\Kelo\\"), (V{"C:\\"}));
    EXPECT_EQ(FoldersAbove("C:\\Kelo"), (V{"C:\\"}));
    EXPECT_EQ(FoldersAbove("C:\\"), V{});
    EXPECT_EQ(FoldersAbove("\\\\server\\share\\Apps\\Kelo\\"), (V{"\\\\server\\share\\", "\\\\server\\share\\Apps\\"}));
    EXPECT_EQ(FoldersAbove("\\\\server\\share\\"), V{});
    EXPECT_EQ(FoldersAbove("Kelo\\"), V{});
    EXPECT_EQ(FoldersAbove("\\\\server\\"), V{});
}

// The folders judged are those of both ways: the full path (with "." and
// ".." resolved by Windows before) and the final one through junctions and
// short names.
TEST(FoldersOnTheWay, BothWaysEachFolderOnce) {
    using V = std::vector<std::string>;
    // "C:\Program Files\..\Kelo\": Windows' full path names C:\Kelo.
    EXPECT_EQ(FoldersOnTheWay("C:\\Kelo\\", "C:\\Kelo\\"), (V{"C:\\"}));
    // A short name resolves to the same folders.
    EXPECT_EQ(FoldersOnTheWay("C:\\PROGRA~1\\Kelo\\", "C:\\Program Files\\Kelo\\"),
              (V{"C:\\", "C:\\PROGRA~1\\", "C:\\Program Files\\"}));
    // A junction below Program Files that points to another drive: the
    // junction itself and the folders it leads through.
    EXPECT_EQ(FoldersOnTheWay("C:\\Program Files\\Link\\Kelo\\", "D:\\Open\\Kelo\\"),
              (V{"C:\\", "C:\\Program Files\\", "C:\\Program Files\\Link\\", "D:\\", "D:\\Open\\"}));
    // Another case is the same folder.
    EXPECT_EQ(FoldersOnTheWay("c:\\apps\\Kelo\\", "C:\\Apps\\Kelo\\"), (V{"c:\\", "c:\\apps\\"}));
}

TEST(WithoutFinalPrefix, UsualPaths) {
    EXPECT_EQ(WithoutFinalPrefix(L"\\\\?\\C:\\Program Files\\Kelo"), L"C:\\Program Files\\Kelo");
    EXPECT_EQ(WithoutFinalPrefix(L"\\\\?\\UNC\\server\\share\\Kelo"), L"\\\\server\\share\\Kelo");
    EXPECT_EQ(WithoutFinalPrefix(L"C:\\Kelo"), L"C:\\Kelo");
}

TEST(IsAtOrBelow, WholeFoldersWithoutRegardToCase) {
    EXPECT_TRUE(IsAtOrBelow("C:\\Program Files\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_TRUE(IsAtOrBelow("c:\\program files\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_TRUE(IsAtOrBelow("C:\\Program Files\\", "C:\\Program Files\\"));
    EXPECT_FALSE(IsAtOrBelow("C:\\Program Files (x86)\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_FALSE(IsAtOrBelow("C:\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_FALSE(IsAtOrBelow("C:\\Kelo\\", ""));
}

// The descriptor itself, read entry by entry: owner Administrators,
// protected from the parent, every entry inherited below, write access for
// administrators and the system only, read and execute for users.
TEST(InstallFolderDescriptor, WriteAccessForAdministratorsAndTheSystemOnly) {
    const std::wstring sddl = kInstallFolderSddl;
    ASSERT_EQ(sddl.rfind(L"O:BAD:P", 0), 0u);
    const std::wregex ace(L"\\(A;OICI;(FA|0x[0-9a-fA-F]+);;;([A-Z]{2})\\)");
    std::map<std::wstring, uint32_t> rights;
    std::wstring rest = sddl.substr(sddl.find(L'('));
    for (std::wsmatch m; std::regex_search(rest, m, ace); rest = m.suffix()) {
        ASSERT_EQ(m.position(0), 0) << "an entry of another form: " << std::string(rest.begin(), rest.end());
        rights[m[2]] = m[1] == L"FA" ? kFullAccess : std::stoul(m[1].str().substr(2), nullptr, 16);
    }
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(rights, (std::map<std::wstring, uint32_t>{{L"BA", kFullAccess}, {L"SY", kFullAccess},
                                                        {L"BU", kReadExecute}}));
    EXPECT_TRUE(IsSafeFolder(Acl(Who::Trusted, {Allow(Who::Trusted, kFullAccess), Allow(Who::Trusted, kFullAccess),
                                                Allow(Who::Other, rights[L"BU"])})));
}

}  // namespace
}  // namespace kelo::install
