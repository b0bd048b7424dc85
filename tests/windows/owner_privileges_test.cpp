#include "platform/owner_privileges.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace kelo::platform {
namespace {

// Whether the process's token has the named privilege enabled now.
bool IsEnabled(const wchar_t* name) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    LUID luid{};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> bytes(size);
    const bool read = ::LookupPrivilegeValueW(nullptr, name, &luid) &&
                      ::GetTokenInformation(token, TokenPrivileges, bytes.data(), size, &size);
    ::CloseHandle(token);
    if (!read) return false;
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(bytes.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
        if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart)
            return (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return false;
}

// The setup runs elevated: the two privileges that setting another owner
// needs are there, disabled, enabled while the scope lives and disabled
// again after it, as they were.
TEST(OwnerPrivileges, AreEnabledForTheScopeOnlyAndPutBackAsTheyWere) {
    const bool restoreBefore = IsEnabled(L"SeRestorePrivilege");
    const bool takeBefore = IsEnabled(L"SeTakeOwnershipPrivilege");
    {
        const OwnerPrivileges privileges;
        EXPECT_TRUE(privileges.Enabled());
        EXPECT_TRUE(IsEnabled(L"SeRestorePrivilege"));
        EXPECT_TRUE(IsEnabled(L"SeTakeOwnershipPrivilege"));
    }
    EXPECT_EQ(IsEnabled(L"SeRestorePrivilege"), restoreBefore);
    EXPECT_EQ(IsEnabled(L"SeTakeOwnershipPrivilege"), takeBefore);
}

}  // namespace
}  // namespace kelo::platform
