#include "install/folder_security.h"

#include "install/same_folder.h"
#include "platform/path_helpers.h"
#include "platform/text_codec.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace kelo::install {

// The users' entry of the install folder's security descriptor spells this
// access as a number.
static_assert((FILE_GENERIC_READ | FILE_GENERIC_EXECUTE) == 0x1200A9);
namespace {

// Frees what the security functions allocate with LocalAlloc.
struct LocalMemory {
    HLOCAL memory = nullptr;
    ~LocalMemory() { ::LocalFree(memory); }
};

// Everyone, Users, Authenticated Users, Interactive.
bool NamesAnyUser(PSID sid) {
    struct WellKnown { SID_IDENTIFIER_AUTHORITY authority; BYTE count; DWORD first, second; };
    static const WellKnown anyUser[] = {
        {SECURITY_WORLD_SID_AUTHORITY, 1, SECURITY_WORLD_RID, 0},
        {SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS},
        {SECURITY_NT_AUTHORITY, 1, SECURITY_AUTHENTICATED_USER_RID, 0},
        {SECURITY_NT_AUTHORITY, 1, SECURITY_INTERACTIVE_RID, 0},
    };
    for (WellKnown known : anyUser) {
        PSID wellKnown = nullptr;
        if (!::AllocateAndInitializeSid(&known.authority, known.count, known.first, known.second, 0, 0,
                                        0, 0, 0, 0, &wellKnown))
            continue;
        const bool same = ::EqualSid(sid, wellKnown) != FALSE;
        ::FreeSid(wellKnown);
        if (same) return true;
    }
    return false;
}

// The allowed entries of a DACL; nothing for no DACL, or one that cannot
// be read (both count as "users may write").
std::optional<std::vector<AllowedAce>> AllowedAcesOf(PACL dacl) {
    if (!dacl) return std::nullopt;
    std::vector<AllowedAce> aces;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) return std::nullopt;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        aces.push_back({NamesAnyUser(&allowed->SidStart) ? Trustee::AnyUser : Trustee::Other,
                        allowed->Mask});
    }
    return aces;
}

// The DACL of a descriptor in SDDL, kept in `descriptor`; nullptr for a
// descriptor without one.  False when Windows cannot read the text.
bool ParseDacl(const std::wstring& sddl, LocalMemory& descriptor, PACL& dacl) {
    dacl = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor.memory, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    if (!::GetSecurityDescriptorDacl(descriptor.memory, &present, &dacl, &defaulted)) return false;
    if (!present) dacl = nullptr;
    return true;
}

// Program Files, or a folder below it (any spelling that Windows resolves
// to it).
bool IsUnderFolder(const std::string& folder, const std::string& parent) {
    if (parent.empty()) return false;
    for (std::size_t end = folder.find_last_of('\\', folder.size() >= 2 ? folder.size() - 2 : 0);
         end != std::string::npos && end > 0; end = folder.find_last_of('\\', end - 1)) {
        if (IsSameFolder(folder.substr(0, end + 1), parent)) return true;
    }
    return false;
}

}  // namespace

bool UsersMayWriteInto(const std::string& folder) {
    PACL dacl = nullptr;
    LocalMemory descriptor;
    if (::GetNamedSecurityInfoW(platform::FromAnsi(folder).c_str(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                &descriptor.memory) != ERROR_SUCCESS)
        return true;
    return UsersMayWrite(AllowedAcesOf(dacl));
}

bool SecurityLetsUsersWrite(const std::wstring& sddl) {
    LocalMemory descriptor;
    PACL dacl = nullptr;
    return !ParseDacl(sddl, descriptor, dacl) || UsersMayWrite(AllowedAcesOf(dacl));
}

bool ApplyFolderSecurity(const std::string& folder, const std::wstring& sddl) {
    LocalMemory descriptor;
    PACL dacl = nullptr;
    if (!ParseDacl(sddl, descriptor, dacl) || !dacl) return false;
    // Protected: the parent's entries stop here.  Windows passes the new
    // entries down to what the folder holds, whose own entries stay.
    std::wstring path = platform::FromAnsi(folder);
    return ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool SecureInstallFolder(const std::string& folder, const std::string& programFilesDir, bool created) {
    FolderFacts facts;
    facts.underProgramFiles = IsUnderFolder(folder, programFilesDir);
    facts.createdBySetup = created;
    // Only an existing folder's entries are read: a new one is secured as it is.
    if (!facts.underProgramFiles && !created) facts.usersMayWrite = UsersMayWriteInto(folder);
    const std::optional<std::wstring> sddl = InstallFolderSecurity(facts);
    return !sddl || ApplyFolderSecurity(folder, *sddl);
}

}  // namespace kelo::install
