// The privileges an administrator's process needs to set a file's owner to
// someone other than itself or its Administrators group (restore), and to
// take a folder whose DACL keeps administrators out (take ownership).  An
// elevated administrator holds both, disabled: they are enabled for as long
// as an `OwnerPrivileges` lives, and put back as they were after.
#pragma once

#include <windows.h>

#include <vector>

namespace kelo::platform {

class OwnerPrivileges {
public:
    OwnerPrivileges();
    ~OwnerPrivileges();
    OwnerPrivileges(const OwnerPrivileges&) = delete;
    OwnerPrivileges& operator=(const OwnerPrivileges&) = delete;

    // Both were enabled (a process without them, a standard user's, cannot).
    bool Enabled() const { return enabled_; }

private:
    HANDLE token_ = nullptr;
    std::vector<BYTE> previous_;  // the TOKEN_PRIVILEGES to put back
    bool enabled_ = false;
};

}  // namespace kelo::platform
