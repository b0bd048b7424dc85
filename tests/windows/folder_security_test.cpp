#include "install/folder_security.h"

#include "install_test_support.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace kelo::install {
namespace {

using namespace kelo::testing;

// Windows reads the install folder's descriptor as meant: no write right
// for any user; and the check tells it from the descriptors that do let
// users write (what a folder made under C:\ inherits, among them).
TEST(FolderSecurity, WindowsReadsWhoMayWrite) {
    struct Case { const wchar_t* sddl; bool usersMayWrite; } cases[] = {
        {kInstallFolderSddl, false},
        {L"D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;WD)", false},
        {L"D:AI(A;OICIID;FA;;;BA)(A;OICIIOID;SDGXGWGR;;;AU)(A;ID;0x1301bf;;;AU)", true},  // below C:\ .
        {L"D:(A;CI;0x4;;;BU)", true},        // Users may add subfolders
        {L"D:(A;OICI;GA;;;WD)", true},       // Everyone, everything
        {L"D:(A;OICI;0x1301bf;;;IU)", true},  // Interactive, modify
        {L"D:(A;OICI;FA;;;BA)", false},
        {L"not a descriptor", true},           // unreadable: the folder is secured
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecurityLetsUsersWrite(c.sddl), c.usersMayWrite) << platform::ToUtf8(c.sddl);
}

// Wine 8 does not keep a folder's DACL (it gives its own default back), so
// only Windows accepting the descriptor can be seen here, not the result.
TEST(FolderSecurity, ApplyingTheInstallFolderDescriptorSucceeds) {
    TempFolder temp("secure");
    const std::string folder = temp / "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_TRUE(ApplyFolderSecurity(folder, kInstallFolderSddl));
    EXPECT_TRUE(SecureInstallFolder(folder, "C:\\Program Files\\", true));
    // The setup, an administrator, still writes into it.
    WriteAll(folder + "uninstall.exe", "x");
    EXPECT_EQ(ReadAll(folder + "uninstall.exe"), "x");
    EXPECT_FALSE(ApplyFolderSecurity(temp / "missing\\", kInstallFolderSddl));
}

}  // namespace
}  // namespace kelo::install
