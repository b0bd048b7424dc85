#include "install/folder_security.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace kelo::install {
namespace {

constexpr uint32_t kFullAccess = 0x001F01FF;       // FA
constexpr uint32_t kModify = 0x001301BF;           // what C:\ gives Authenticated Users below it
constexpr uint32_t kReadExecute = 0x001200A9;      // RX
constexpr uint32_t kCreateFolders = 0x00000004;    // FILE_APPEND_DATA: C:\ gives it to Users

// Which folders get the protected descriptor: one the setup made outside
// Program Files, and an existing one there that users may write into.
TEST(InstallFolderSecurity, FromTheFolderFacts) {
    struct Case { const char* folder; FolderFacts facts; bool secured; } cases[] = {
        {"C:\\Program Files\\Kelo\\, new", {true, true, false}, false},
        {"C:\\Program Files\\Kelo\\, existing", {true, false, false}, false},
        {"C:\\Kelo\\, new", {false, true, false}, true},
        {"D:\\Apps\\Kelo\\, new", {false, true, true}, true},
        {"C:\\Kelo\\, existing, users may write", {false, false, true}, true},
        {"C:\\Kelo\\, existing, locked down", {false, false, false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallFolderSecurity(c.facts),
                  c.secured ? std::optional<std::wstring>(kInstallFolderSddl) : std::nullopt)
            << c.folder;
    }
}

// The descriptor itself, read entry by entry: protected from the parent,
// every entry inherited below, write access for administrators and the
// system only, read and execute for users.
TEST(InstallFolderSecurity, WriteAccessForAdministratorsAndTheSystemOnly) {
    const std::wstring sddl = kInstallFolderSddl;
    ASSERT_EQ(sddl.rfind(L"D:P", 0), 0u);  // a protected DACL and nothing else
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
    EXPECT_FALSE(UsersMayWrite(std::vector<AllowedAce>{{Trustee::Other, kFullAccess},
                                                       {Trustee::AnyUser, rights[L"BU"]}}));
}

TEST(UsersMayWrite, AnyWriteRightOfAnyUser) {
    struct Case { const char* what; std::optional<std::vector<AllowedAce>> dacl; bool mayWrite; } cases[] = {
        {"no DACL", std::nullopt, true},
        {"empty DACL", std::vector<AllowedAce>{}, false},
        {"read and execute", std::vector<AllowedAce>{{Trustee::AnyUser, kReadExecute}}, false},
        {"modify", std::vector<AllowedAce>{{Trustee::AnyUser, kModify}}, true},
        {"create folders", std::vector<AllowedAce>{{Trustee::AnyUser, kCreateFolders}}, true},
        {"generic write", std::vector<AllowedAce>{{Trustee::AnyUser, 0x40000000}}, true},
        {"generic all", std::vector<AllowedAce>{{Trustee::AnyUser, 0x10000000}}, true},
        {"change permissions", std::vector<AllowedAce>{{Trustee::AnyUser, 0x00040000}}, true},
        {"delete", std::vector<AllowedAce>{{Trustee::AnyUser, 0x00010000}}, true},
        {"administrators full", std::vector<AllowedAce>{{Trustee::Other, kFullAccess}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(UsersMayWrite(c.dacl), c.mayWrite) << c.what;
}

}  // namespace
}  // namespace kelo::install
