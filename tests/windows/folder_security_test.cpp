#include "install/folder_security.h"

#include "install_test_support.h"
#include "platform/text_codec.h"
#include "system/undo.h"

#include <gtest/gtest.h>

#include <sddl.h>

namespace kelo::install {
namespace {

using namespace kelo::testing;

// The running user's SID as Wine names it; on Windows another, and the
// cases that use it say so.
std::wstring CurrentUserSidText() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    BYTE buffer[256];
    DWORD size = sizeof buffer;
    std::wstring text;
    if (::GetTokenInformation(token, TokenUser, buffer, size, &size)) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    return text;
}

// Windows reads owners and entries as the rule means them: who is trusted,
// CREATOR OWNER as the owner, a named account as anyone else.
TEST(FolderSecurity, WindowsReadsWhoMayChangeTheFolder) {
    const std::wstring me = CurrentUserSidText();
    ASSERT_FALSE(me.empty());
    const std::wstring ti = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    struct Case { std::wstring sddl; bool safe; } cases[] = {
        {kInstallFolderSddl, true},
        {L"O:SYD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;WD)", true},
        {L"O:" + ti + L"D:(A;;FA;;;" + ti + L")(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;BU)", true},  // like Program Files
        {L"O:" + me + L"D:(A;OICI;FA;;;" + me + L")(A;OICI;0x1200a9;;;BU)", true},  // the administrator running it
        {L"O:BUD:PAI(A;OICI;FA;;;BA)", false},                       // owned by Users
        {L"O:S-1-5-21-1-2-3-1001D:PAI(A;OICI;FA;;;BA)", false},       // owned by someone else
        {L"O:BAD:AI(A;OICIID;FA;;;BA)(A;OICIIOID;SDGXGWGR;;;AU)(A;ID;0x1301bf;;;AU)", false},  // below C:\ .
        {L"O:BAD:(A;OICI;0x1301bf;;;S-1-5-21-1-2-3-1001)", false},  // one named account may modify
        {L"O:BAD:(A;CI;0x4;;;BU)", false},                          // users may add subfolders
        {L"O:BAD:(A;OICI;0x1301bf;;;IU)", false},                   // Interactive, modify
        {L"O:BAD:(D;OICI;FA;;;WD)(A;OICI;FA;;;WD)", false},        // deny entries are not weighed
        {L"O:BAD:(A;OICIIO;GA;;;CO)", true},                       // CREATOR OWNER: the owner, Administrators
        {L"O:BA", false},                                          // no DACL: everyone may do everything
        {L"not a descriptor", false},
        // What Wine reads for a folder that others may write (o+w).
        {L"O:" + me + L"D:(A;;0x1f01ff;;;" + me + L")(A;;0x1f01ff;;;SY)(A;;0x1301ff;;;WD)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeDescriptor(c.sddl), c.safe) << platform::ToUtf8(c.sddl);
}

// Wine 8 keeps no DACL that a program sets on a folder (it describes each
// from the Unix mode bits), so the descriptor asked for is checked as
// Windows reads it back, and the folders made, in order.
TEST(FolderSecurity, FoldersAreMadeParentFirstWithTheProtectedDescriptor) {
    EXPECT_EQ(MadeFolderDescriptor(), L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)");
    EXPECT_TRUE(IsSafeDescriptor(MadeFolderDescriptor()));

    TempFolder temp("secure");
    std::vector<std::string> made;
    ASSERT_TRUE(MakeFoldersSafely(temp / "Apps\\Sub\\Kelo\\", "C:\\Program Files\\", made));
    EXPECT_EQ(made, (std::vector<std::string>{temp / "Apps\\", temp / "Apps\\Sub\\", temp / "Apps\\Sub\\Kelo\\"}));
    EXPECT_TRUE(Exists(temp / "Apps\\Sub\\Kelo"));
    // The setup, an administrator, writes into it.
    WriteAll(temp / "Apps\\Sub\\Kelo\\uninstall.exe", "x");
    EXPECT_EQ(ReadAll(temp / "Apps\\Sub\\Kelo\\uninstall.exe"), "x");

    made.clear();
    ASSERT_TRUE(MakeFoldersSafely(temp / "Apps\\Sub\\Kelo\\", "C:\\Program Files\\", made));
    EXPECT_TRUE(made.empty()) << "nothing is made again";
    // "." and ".." are resolved before anything is made.
    ASSERT_TRUE(MakeFoldersSafely(temp / "Apps\\..\\Other\\.\\Kelo\\", "C:\\Program Files\\", made));
    EXPECT_EQ(made, (std::vector<std::string>{temp / "Other\\", temp / "Other\\Kelo\\"}));

    // The folder alone, when its parent is missing: nothing is made.
    made.clear();
    EXPECT_FALSE(MakeFoldersSafely(temp / "Missing\\Kelo\\", "C:\\Program Files\\", made, MissingParents::Fail));
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(Exists(temp / "Missing"));
    ASSERT_TRUE(MakeFoldersSafely(temp / "Other\\Alone\\", "C:\\Program Files\\", made, MissingParents::Fail));
    EXPECT_EQ(made, (std::vector<std::string>{temp / "Other\\Alone\\"}));

    // A file where a folder would go: nothing below it can be made.
    WriteAll(temp / "File", "x");
    made.clear();
    EXPECT_FALSE(MakeFoldersSafely(temp / "File\\Kelo\\", "C:\\Program Files\\", made));
    EXPECT_TRUE(made.empty());
}

// The path as the file system sees it: ".." resolved, short names long.
TEST(FolderSecurity, FoldersAreResolvedAsTheFileSystemSeesThem) {
    TempFolder temp("resolve");
    ASSERT_TRUE(::CreateDirectoryA((temp / "A Long Folder Name").c_str(), nullptr));
    char shortName[MAX_PATH];
    ASSERT_NE(::GetShortPathNameA((temp / "A Long Folder Name").c_str(), shortName, MAX_PATH), 0u);
    ASSERT_STRNE(shortName, (temp / "A Long Folder Name").c_str());

    const ResolvedFolder viaShort = ResolveFolder(std::string(shortName) + "\\Kelo");
    EXPECT_EQ(viaShort.final, temp / "A Long Folder Name\\Kelo\\");

    const ResolvedFolder viaDots = ResolveFolder("C:\\Program Files\\..\\Kelo\\");
    EXPECT_EQ(viaDots.full, "C:\\Kelo\\");
    EXPECT_EQ(viaDots.final, "C:\\Kelo\\");
    EXPECT_FALSE(IsInProgramFiles("C:\\Program Files\\..\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_TRUE(IsInProgramFiles("C:\\Program Files\\.\\Kelo\\", "C:\\Program Files\\"));
    EXPECT_TRUE(IsInProgramFiles("c:\\program files\\Kelo\\", "C:\\Program Files\\"));
}

// A folder whose way only administrators may change is installable, and
// Windows reads what the temp folder's way holds here.
TEST(FolderSecurity, TheWayToATempFolderIsJudgedFromTheDisk) {
    TempFolder temp("way");
    const PathVerdict way = JudgeInstallPath(temp / "Kelo\\");
    EXPECT_EQ(way.kind, PathVerdict::Kind::Safe) << way.folder;
    EXPECT_TRUE(VolumeKeepsPermissions(temp.Path()));
    EXPECT_TRUE(ReadFolderAcl(temp.Path()).has_value());
    EXPECT_FALSE(ReadFolderAcl(temp / "missing\\").has_value());
}

// Securing an existing folder, and its undo: the previous owner and DACL
// go back.  (Wine shows neither change; Windows accepting both is what can
// be seen here.)
TEST(FolderSecurity, AnExistingFolderIsSecuredAndPutBack) {
    TempFolder temp("undo");
    const std::string folder = temp / "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteAll(folder + "Kelo.exe", "x");
    const std::vector<uint8_t> before = ReadFolderDescriptor(folder);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(SecureExistingFolder(folder));
    EXPECT_EQ(ReadAll(folder + "Kelo.exe"), "x");

    system::UndoRecord undo;
    undo.kind = system::UndoKind::Security;
    undo.path = platform::FromAnsi(folder);
    undo.data = before;
    EXPECT_TRUE(system::CarryOutUndo(undo));
    EXPECT_TRUE(system::CarryOutUndo(undo)) << "safe to repeat";

    // Bytes that are no descriptor are not applied.
    system::UndoRecord damaged = undo;
    damaged.data.assign(before.size(), 0xEE);
    EXPECT_FALSE(system::CarryOutUndo(damaged));
    damaged.data.resize(4);
    EXPECT_FALSE(system::CarryOutUndo(damaged));
    // Nothing was read, nothing changed: nothing to put back.
    damaged.data.clear();
    EXPECT_TRUE(system::CarryOutUndo(damaged));
    // A folder that is gone has nothing left to put back.
    undo.path = platform::FromAnsi(temp / "gone\\");
    EXPECT_TRUE(system::CarryOutUndo(undo));

    EXPECT_FALSE(SecureExistingFolder(temp / "missing\\"));
}

}  // namespace
}  // namespace kelo::install
