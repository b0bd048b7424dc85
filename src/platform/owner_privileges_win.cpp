/*
 * Enables the restore and take-ownership privileges in the process token for as long as the object
 * lives. The constructor asks for both and keeps the prior state that AdjustTokenPrivileges
 * returns. The destructor hands that state back and closes the token.
 */
#include "platform/owner_privileges.h"

namespace kelo::platform {

OwnerPrivileges::OwnerPrivileges() {
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token_)) {
        token_ = nullptr;
        return;
    }
    // A TOKEN_PRIVILEGES laid out with room for two entries, since the SDK type declares only one.
    struct {
        DWORD count;
        LUID_AND_ATTRIBUTES privileges[2];
    } wanted{2, {}};
    if (!::LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &wanted.privileges[0].Luid) ||
        !::LookupPrivilegeValueW(nullptr, L"SeTakeOwnershipPrivilege", &wanted.privileges[1].Luid))
        return;
    wanted.privileges[0].Attributes = wanted.privileges[1].Attributes = SE_PRIVILEGE_ENABLED;
    // The same size as the request, which is enough to receive the prior state of both privileges.
    previous_.resize(sizeof(wanted));
    DWORD size = static_cast<DWORD>(previous_.size());
    // Succeeds with ERROR_NOT_ALL_ASSIGNED when the token lacks one of them.
    if (!::AdjustTokenPrivileges(token_, FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(&wanted), size,
                                 reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()), &size)) {
        // An empty previous_ tells the destructor that there is nothing to restore.
        previous_.clear();
        return;
    }
    // Read right after the call: ERROR_NOT_ALL_ASSIGNED here means at least one privilege was not
    // enabled.
    enabled_ = ::GetLastError() == ERROR_SUCCESS;
}

OwnerPrivileges::~OwnerPrivileges() {
    if (!token_) return;
    if (!previous_.empty())
        ::AdjustTokenPrivileges(token_, FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()), 0, nullptr,
                                nullptr);
    ::CloseHandle(token_);
}

}  // namespace kelo::platform
