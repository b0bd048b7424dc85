/*
 * Reads and sets folder security on Windows for the pure rules in folder_security.h. ResolveFolder
 * turns a typed folder into its full path and a final path (the existing part through FinalPath,
 * the rest as typed). JudgeInstallPath lists the existing folders on both ways, reads each through
 * ReadFolderAcl, AclOf and EntriesOf, and passes them to JudgePath. SidClasses sorts every SID
 * read; one shared instance is built on first use by Classes(). MakeFoldersSafely and
 * SecureExistingFolder apply kInstallFolderSddl as parsed by Parse, and ReadFolderDescriptor and
 * RestoreFolderDescriptor save a folder's owner and DACL as bytes and put them back.
 */
#include "install/folder_security.h"

#include "platform/owner_privileges.h"
#include "platform/system_dlls.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>

namespace kelo::install {

// The users' entry of the install folder's security descriptor spells this
// access as a number.
static_assert((FILE_GENERIC_READ | FILE_GENERIC_EXECUTE) == 0x1200A9);
// These asserts tie the header's plain numbers to the Windows macros, so a mismatch stops the
// build instead of misjudging a folder.
static_assert(kWriteRights == (FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                               FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL |
                               GENERIC_WRITE));
static_assert(kInheritOnlyAce == INHERIT_ONLY_ACE);

namespace {

// Frees what the security functions allocate with LocalAlloc.
struct LocalMemory {
    // Owns one block; copying is deleted so that only one owner ever frees it.
    HLOCAL memory = nullptr;
    LocalMemory() = default;
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;
    ~LocalMemory() { ::LocalFree(memory); }
};

struct SidFree {
    void operator()(void* sid) const { ::FreeSid(sid); }
};
using UniqueSid = std::unique_ptr<void, SidFree>;

// The count passed is the number of rids given, and the unused slots stay zero. On failure the
// result is null, and SidClasses::Of skips null entries.
UniqueSid MakeSid(SID_IDENTIFIER_AUTHORITY authority, std::initializer_list<DWORD> rids) {
    DWORD r[8] = {};
    BYTE count = 0;
    for (DWORD rid : rids) r[count++] = rid;
    PSID sid = nullptr;
    if (!::AllocateAndInitializeSid(&authority, count, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], &sid))
        return nullptr;
    return UniqueSid(sid);
}

// The account that runs the setup: an administrator, since the setup runs
// elevated.
std::vector<BYTE> CurrentUserSid() {
    platform::UniqueKernelHandle token;
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    token.reset(raw);
    // The first call only reports the buffer size needed; a reported size of 0 gives an empty
    // result.
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const BYTE* first = static_cast<const BYTE*>(sid);
    // The SID's bytes are copied out because the SID points into `buffer`, which is freed on
    // return.
    return std::vector<BYTE>(first, first + ::GetLengthSid(sid));
}

// Whom a SID names, as the rules weigh it.
class SidClasses {
public:
    // A SID that cannot be made stays null here and matches nothing, so that account counts as
    // Other.
    SidClasses() {
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
        trusted_.push_back(MakeSid(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}));
        trusted_.push_back(MakeSid(nt, {SECURITY_LOCAL_SYSTEM_RID}));
        // NT SERVICE\TrustedInstaller, which owns Program Files.
        trusted_.push_back(MakeSid(nt, {80, 956008885, 3418522649, 1831038044, 1853292631, 2271478464}));
        owner_.push_back(MakeSid(creator, {SECURITY_CREATOR_OWNER_RID}));
        owner_.push_back(MakeSid(creator, {4}));  // OWNER RIGHTS
        user_ = CurrentUserSid();
    }

    // Checked in this order: the trusted list, then the running user, then CREATOR OWNER and OWNER
    // RIGHTS. For example, the running administrator's own SID gives Trusted, and a null or
    // invalid SID gives Other.
    Who Of(PSID sid) const {
        if (!sid || !::IsValidSid(sid)) return Who::Other;
        for (const UniqueSid& known : trusted_)
            if (known && ::EqualSid(sid, known.get())) return Who::Trusted;
        if (!user_.empty() && ::EqualSid(sid, const_cast<BYTE*>(user_.data()))) return Who::Trusted;
        for (const UniqueSid& known : owner_)
            if (known && ::EqualSid(sid, known.get())) return Who::Owner;
        return Who::Other;
    }

private:
    std::vector<UniqueSid> trusted_;
    std::vector<UniqueSid> owner_;
    std::vector<BYTE> user_;
};

// A function-local static: built on the first call and shared by every read after it.
const SidClasses& Classes() {
    static const SidClasses classes;
    return classes;
}

// The entries of a DACL; nothing for no DACL or one that cannot be read.
std::optional<std::vector<AccessEntry>> EntriesOf(PACL dacl) {
    // A missing DACL or one whose entries cannot be read both give nullopt, which IsSafeFolder
    // refuses and CanBeSwapped treats as swappable.
    if (!dacl) return std::nullopt;
    std::vector<AccessEntry> entries;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) return std::nullopt;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        AccessEntry e;
        e.flags = header->AceFlags;
        switch (header->AceType) {
            case ACCESS_ALLOWED_ACE_TYPE: {
                auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
                e.who = Classes().Of(&allowed->SidStart);
                e.mask = allowed->Mask;
                break;
            }
            case ACCESS_DENIED_ACE_TYPE: {
                auto* denied = static_cast<ACCESS_DENIED_ACE*>(ace);
                e.allow = false;
                e.who = Classes().Of(&denied->SidStart);
                e.mask = denied->Mask;
                break;
            }
            // An allow entry of a kind not read here (an object or callback
            // entry) may grant anything: it counts as everything for anyone.
            default:
                if (header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
                    header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
                    header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE) {
                    e.who = Who::Other;
                    e.mask = GENERIC_ALL;
                    break;
                }
                // Skips the push_back below, so these entries leave no trace in the result.
                continue;  // audit and label entries grant nothing
        }
        entries.push_back(e);
    }
    return entries;
}

FolderAcl AclOf(PSID owner, PACL dacl) {
    FolderAcl acl;
    // An owner that is CREATOR OWNER or OWNER RIGHTS is stored as Other, because Owner only has
    // meaning for entries.
    acl.owner = Classes().Of(owner) == Who::Trusted ? Who::Trusted : Who::Other;
    acl.dacl = EntriesOf(dacl);
    return acl;
}

// True only for a directory; a file at the path counts as missing.
bool Exists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring WithBackslash(std::wstring path) {
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path;
}

// When the wide path cannot be converted to the code page, the caller's own text is used instead.
std::string Narrow(const std::wstring& path, const std::string& fallback) {
    return platform::ToAnsi(path).value_or(fallback);
}

// The first try uses MAX_PATH characters. If that is too small, n is the size needed, so the
// buffer is resized and the call retried. On failure the input comes back unchanged, with no
// backslash added.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    return WithBackslash(full);
}

// An existing folder's path through junctions, links and short names:
// GetFinalPathNameByHandleW came with Vista, so it is looked up; Windows XP
// has the long names only.
std::wstring FinalPath(const std::wstring& existing) {
    using GetFinalPathFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const auto getFinalPath = platform::FindFunction<GetFinalPathFn>(
        ::GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW");
    if (getFinalPath) {
        platform::UniqueFile folder(::CreateFileW(existing.c_str(), FILE_READ_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (folder) {
            std::wstring path(MAX_PATH, L'\0');
            // When the buffer is too small, n reports the size needed; one larger retry follows,
            // and a call that still fails drops through to the long-name route.
            DWORD n = getFinalPath(folder.get(), path.data(), static_cast<DWORD>(path.size()), 0);
            if (n >= path.size()) {
                path.resize(n + 1);
                n = getFinalPath(folder.get(), path.data(), static_cast<DWORD>(path.size()), 0);
            }
            if (n != 0 && n < path.size()) {
                path.resize(n);
                return WithBackslash(WithoutFinalPrefix(path));
            }
        }
    }
    // Also reached on Vista and later when the folder cannot be opened or its final path cannot be
    // read.
    std::wstring longer(MAX_PATH, L'\0');
    DWORD n = ::GetLongPathNameW(existing.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (n >= longer.size()) {
        longer.resize(n);
        n = ::GetLongPathNameW(existing.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    }
    if (n == 0 || n >= longer.size()) return existing;
    longer.resize(n);
    return WithBackslash(longer);
}

// The deepest existing folder of a full path, and what follows it.
std::pair<std::wstring, std::wstring> ExistingPart(const std::wstring& full) {
    // Each pass drops the last component; starting the search at size-2 skips the trailing
    // backslash. For "C:\A\B\" with only C:\A existing, the search from index 5 finds the
    // backslash at 4, giving {"C:\A\", "B\"}. When even the root is missing, the result is {"",
    // full}.
    std::wstring existing = full;
    while (!existing.empty() && !Exists(existing)) {
        const std::size_t slash = existing.find_last_of(L'\\', existing.size() >= 2 ? existing.size() - 2 : 0);
        if (slash == std::wstring::npos) return {L"", full};
        existing.resize(slash + 1);
    }
    return {existing, full.substr(existing.size())};
}

struct ParsedDescriptor {
    LocalMemory memory;
    PSID owner = nullptr;
    PACL dacl = nullptr;
};

bool Parse(const std::wstring& sddl, ParsedDescriptor& out) {
    // The owner and DACL pointers point into out.memory, so they stay valid only while `out`
    // lives.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &out.memory.memory,
                                                                nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(out.memory.memory, &out.owner, &defaulted)) return false;
    if (!::GetSecurityDescriptorDacl(out.memory.memory, &present, &out.dacl, &defaulted)) return false;
    // A descriptor without a DACL is read as a null DACL, which lets everyone do everything.
    if (!present) out.dacl = nullptr;
    return true;
}

std::wstring VolumeRoot(const std::wstring& path) {
    std::wstring root(MAX_PATH + 1, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) return {};
    // The buffer is cut at its terminating null so that WithBackslash sees the real last
    // character.
    root.resize(::lstrlenW(root.c_str()));
    return WithBackslash(root);
}

}  // namespace

ResolvedFolder ResolveFolder(const std::string& folder) {
    const std::wstring full = FullPath(WithBackslash(platform::FromAnsi(folder)));
    const auto [existing, rest] = ExistingPart(full);
    // When nothing on the path exists, the full path also serves as the final one.
    const std::wstring final = existing.empty() ? full : FinalPath(existing) + rest;
    return {Narrow(full, folder), Narrow(final, folder)};
}

std::optional<FolderAcl> ReadFolderAcl(const std::string& folder) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    LocalMemory descriptor;
    // `owner` and `dacl` point into `descriptor`, which is freed at the end of this scope; AclOf
    // copies what it needs before then.
    if (::GetNamedSecurityInfoW(platform::FromAnsi(folder).c_str(), SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                                nullptr, &descriptor.memory) != ERROR_SUCCESS)
        return std::nullopt;
    return AclOf(owner, dacl);
}

bool VolumeKeepsPermissions(const std::string& folder) {
    const auto [existing, rest] = ExistingPart(FullPath(WithBackslash(platform::FromAnsi(folder))));
    const std::wstring root = existing.empty() ? std::wstring() : VolumeRoot(existing);
    DWORD flags = 0;
    // When the volume cannot be found or read, it counts as keeping permissions, so the path is
    // still judged by its ACLs.
    if (root.empty() || !::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return true;
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

PathVerdict JudgeInstallPath(const std::string& folder) {
    const ResolvedFolder resolved = ResolveFolder(folder);
    std::vector<PathFolder> parents;
    for (const std::string& above : FoldersOnTheWay(resolved.full, resolved.final)) {
        // Folders that do not exist yet are left out; MakeFoldersSafely creates them with the
        // install descriptor.
        if (!Exists(platform::FromAnsi(above))) continue;
        // A folder is a root exactly when nothing lies above it: FoldersAbove("C:\") is empty
        // because the path is no longer than its root.
        parents.push_back({above, FoldersAbove(above).empty(), ReadFolderAcl(above)});
    }
    return JudgePath(parents, VolumeKeepsPermissions(folder));
}

bool IsSafeDescriptor(const std::wstring& sddl) {
    ParsedDescriptor parsed;
    return Parse(sddl, parsed) && IsSafeFolder(AclOf(parsed.owner, parsed.dacl));
}

bool IsInProgramFiles(const std::string& folder, const std::string& programFilesDir) {
    if (programFilesDir.empty()) return false;
    // Final paths are compared, so a folder reached through a junction into Program Files counts
    // as inside it. An empty Program Files path gives false, so every folder then gets the
    // explicit descriptor.
    return IsAtOrBelow(ResolveFolder(folder).final, ResolveFolder(programFilesDir).final);
}

std::wstring MadeFolderDescriptor() {
    ParsedDescriptor descriptor;
    LocalMemory text;
    if (!Parse(kInstallFolderSddl, descriptor) ||
        !::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.memory.memory, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            reinterpret_cast<LPWSTR*>(&text.memory), nullptr))
        return {};
    // The text is copied into the returned wstring before `text` frees it.
    return static_cast<const wchar_t*>(text.memory);
}

bool MakeFoldersSafely(const std::string& folder, const std::string& programFilesDir,
                       std::vector<std::string>& made, MissingParents parents) {
    const ResolvedFolder resolved = ResolveFolder(folder);
    ParsedDescriptor descriptor;
    if (!Parse(kInstallFolderSddl, descriptor)) return false;
    // The attributes point into descriptor.memory, which must stay alive for every
    // CreateDirectoryW call in the loop.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.memory.memory, FALSE};
    // The chain runs root first and ends with the folder itself, so each parent is created before
    // its child.
    std::vector<std::string> chain = FoldersAbove(resolved.full);
    chain.push_back(resolved.full);
    for (const std::string& step : chain) {
        const std::wstring path = platform::FromAnsi(step);
        if (Exists(path)) continue;
        // In Fail mode, a missing folder anywhere before the last step ends the call before
        // anything is made.
        if (parents == MissingParents::Fail && step != chain.back()) return false;
        // Program Files passes on what it protects its folders with.
        const bool inherits = IsInProgramFiles(step, programFilesDir);
        // A folder that someone else made meanwhile is theirs: it fails here.
        if (!::CreateDirectoryW(path.c_str(), inherits ? nullptr : &attributes)) return false;
        // Each folder is recorded as soon as it is made, so `made` is complete even when a later
        // step returns false.
        made.push_back(step);
    }
    return true;
}

bool SecureExistingFolder(const std::string& folder) {
    ParsedDescriptor descriptor;
    // A parse that yields no owner or no DACL is refused rather than applied.
    if (!Parse(kInstallFolderSddl, descriptor) || !descriptor.dacl || !descriptor.owner) return false;
    std::wstring path = platform::FromAnsi(folder);
    if (!Exists(path)) return false;
    const SECURITY_INFORMATION what =
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    // Vista and later reset the whole tree at once: every file and folder
    // inside gets owner Administrators and only what it inherits.  Windows
    // XP sets the folder's own, which Windows passes down to what it holds
    // beside their own entries.
    using TreeResetFn = DWORD(WINAPI*)(LPWSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, PACL, PACL, BOOL,
                                      void*, int, PVOID);
    static const auto treeReset = platform::FindFunction<TreeResetFn>(platform::LoadSystemLibrary("advapi32.dll"),
                                                                      "TreeResetNamedSecurityInfoW");
    // A folder a user made may keep administrators out: taking it needs the
    // privilege to take ownership.
    const platform::OwnerPrivileges privileges;
    // Where the tree reset exists, its failure is the step's: a file inside
    // that kept its own entries would stay open to whoever wrote it.
    if (treeReset)
        return treeReset(path.data(), SE_FILE_OBJECT, what, descriptor.owner, nullptr, descriptor.dacl, nullptr,
                         FALSE, nullptr, 0 /* ProgressInvokeNever */, nullptr) == ERROR_SUCCESS;
    return ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, what, descriptor.owner, nullptr, descriptor.dacl,
                                   nullptr) == ERROR_SUCCESS;
}

// The bytes are copied by the descriptor's own length, so the vector holds the whole self-relative
// descriptor.
std::vector<uint8_t> ReadFolderDescriptor(const std::string& folder) {
    LocalMemory descriptor;
    if (::GetNamedSecurityInfoW(platform::FromAnsi(folder).c_str(), SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                nullptr, &descriptor.memory) != ERROR_SUCCESS ||
        !descriptor.memory)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(descriptor.memory);
    return std::vector<uint8_t>(bytes, bytes + ::GetSecurityDescriptorLength(descriptor.memory));
}

bool RestoreFolderDescriptor(const std::wstring& folder, const std::vector<uint8_t>& descriptor) {
    // A folder that is gone counts as restored.
    if (!Exists(folder)) return true;
    // The bytes come from the journal: only a whole, valid descriptor is used.
    std::vector<uint8_t> copy = descriptor;
    // The size is checked against the header before the descriptor is parsed, and the stated
    // length must fit within the bytes.
    if (copy.size() < sizeof(SECURITY_DESCRIPTOR_RELATIVE) || !::IsValidSecurityDescriptor(copy.data()) ||
        ::GetSecurityDescriptorLength(copy.data()) > copy.size())
        return false;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorOwner(copy.data(), &owner, &defaulted) ||
        !::GetSecurityDescriptorDacl(copy.data(), &present, &dacl, &defaulted) ||
        !::GetSecurityDescriptorControl(copy.data(), &control, &revision))
        return false;
    // The protection bit is carried over, so a DACL that used to inherit goes back to inheriting.
    SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED)
                                                                 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION);
    // The owner is set only when the saved descriptor has one.
    if (owner) what |= OWNER_SECURITY_INFORMATION;
    std::wstring path = folder;
    // Giving the folder back to the user who owned it needs the privilege
    // to restore: without it Windows lets a process name only itself or
    // its groups as the owner.
    const platform::OwnerPrivileges privileges;
    // A DACL that was not present is restored as a null DACL.
    return ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, what, owner, nullptr, present ? dacl : nullptr,
                                   nullptr) == ERROR_SUCCESS;
}

}  // namespace kelo::install
