#include "install/folder_security.h"

namespace kelo::install {
namespace {

// FILE_WRITE_DATA (add a file), FILE_APPEND_DATA (add a subfolder),
// FILE_WRITE_EA, FILE_DELETE_CHILD, FILE_WRITE_ATTRIBUTES, DELETE,
// WRITE_DAC, WRITE_OWNER, GENERIC_ALL, GENERIC_WRITE.
constexpr uint32_t kWriteRights = 0x0002 | 0x0004 | 0x0010 | 0x0040 | 0x0100 | 0x00010000 |
                                  0x00040000 | 0x00080000 | 0x10000000 | 0x40000000;

}  // namespace

std::optional<std::wstring> InstallFolderSecurity(const FolderFacts& facts) {
    if (facts.underProgramFiles) return std::nullopt;
    if (facts.createdBySetup || facts.usersMayWrite) return std::wstring(kInstallFolderSddl);
    return std::nullopt;
}

bool UsersMayWrite(const std::optional<std::vector<AllowedAce>>& dacl) {
    if (!dacl) return true;
    for (const AllowedAce& ace : *dacl)
        if (ace.trustee == Trustee::AnyUser && (ace.mask & kWriteRights) != 0) return true;
    return false;
}

}  // namespace kelo::install
