// Who may change the install folder.  The setup runs elevated from it and
// starts programs in it (its uninstaller, the program), Programs and
// Features starts its uninstaller elevated, and an administrator starts the
// program from the Start menu: whoever can change the folder, or any folder
// on the way to it, can have their own program run with administrator
// rights.  So only administrators may: the folder gets what Program Files
// gives its folders (Administrators and SYSTEM full control, Users read and
// execute, inherited below, nothing inherited from above, owner
// Administrators), and a path through a folder that others may rename,
// delete or take over is refused.
//
// Pure: owners and entries classified by the Win32 layer come in, verdicts
// go out.  Deny entries are not weighed: a right that one entry allows and
// another denies counts as allowed, which errs on the safe side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::install {

// The security descriptor of every folder the setup makes on the way to the
// install folder, and of an existing install folder that is not safe: owner
// Administrators; a protected DACL (no entry inherited from the parent;
// "AI": what it passes on marks itself as inherited), each entry for the
// folder, its subfolders and files (OICI): BA and SY full access (FA), BU
// FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, as a number.
inline constexpr const wchar_t kInstallFolderSddl[] =
    L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

// Whom an owner or an entry names, as far as trust goes.
enum class Who : uint8_t {
    Trusted,  // Administrators, SYSTEM, TrustedInstaller, the administrator running the setup
    Owner,    // CREATOR OWNER or OWNER RIGHTS: read as whoever owns the folder
    Other,    // anyone else: a group of users, a named account, Everyone
};

// ACE header flags that matter here.
inline constexpr uint8_t kInheritOnlyAce = 0x08;  // applies below the folder, not to it

struct AccessEntry {
    Who who = Who::Other;
    bool allow = true;   // false: a deny entry (not weighed)
    uint32_t mask = 0;   // the access rights
    uint8_t flags = 0;   // the ACE header's flags
};

// A folder's owner and DACL; no DACL (nullopt) lets everyone do everything.
struct FolderAcl {
    Who owner = Who::Other;  // Owner is not an owner: it counts as Other
    std::optional<std::vector<AccessEntry>> dacl;
};

// Rights that write into a folder or what it holds, delete, add, or change
// permissions or owner: FILE_WRITE_DATA (add a file), FILE_APPEND_DATA (add a
// subfolder), FILE_WRITE_EA, FILE_DELETE_CHILD, FILE_WRITE_ATTRIBUTES,
// DELETE, WRITE_DAC, WRITE_OWNER, GENERIC_ALL, GENERIC_WRITE.
inline constexpr uint32_t kWriteRights = 0x0002 | 0x0004 | 0x0010 | 0x0040 | 0x0100 | 0x00010000 |
                                         0x00040000 | 0x00080000 | 0x10000000 | 0x40000000;

// Whether an install folder is safe as it is: owned by someone trusted, and
// no allow entry for anyone else (on the folder or, inherited, on what it
// holds) carries a right of kWriteRights.
bool IsSafeFolder(const FolderAcl& acl);

// One existing folder on the way to the install folder, root first.
struct PathFolder {
    std::string path;  // ends in a backslash
    bool root = false;  // a drive's root ("C:\") or a share's ("\\server\share\")
    std::optional<FolderAcl> acl;  // nothing: it could not be read
};

// Whether a folder on the way can be swapped by someone other than an
// administrator.  A folder can be renamed or deleted (DELETE), its entries
// rewritten (WRITE_DAC, WRITE_OWNER, or being its owner), and the next one on
// the way renamed or deleted through it (FILE_DELETE_CHILD); rights that only
// add a file or folder do not swap anything.  A root cannot be renamed or
// deleted: its DELETE is not weighed (a drive that Windows formatted gives
// Authenticated Users "Modify" on its root).  Only entries that apply to the
// folder itself count: what it passes on is judged where it arrives.
bool CanBeSwapped(const FolderAcl& acl, bool root);

struct PathVerdict {
    enum class Kind { Safe, Swappable, NoPermissions };
    Kind kind = Kind::Safe;
    std::string folder;  // Swappable: the first folder on the way that can be swapped
};

// The verdict on the way to an install folder: the existing folders above
// it, root first (the install folder itself is judged by IsSafeFolder, and
// secured when it is not), on a volume that keeps permissions or not.  A
// folder whose owner and DACL cannot be read counts as swappable.
PathVerdict JudgePath(const std::vector<PathFolder>& parents, bool volumeKeepsPermissions);

// The folders above `folder` (a full path ending in a backslash, "C:\..." or
// "\\server\share\..."), root first, each ending in a backslash; nothing
// for a path of another form.
std::vector<std::string> FoldersAbove(const std::string& folder);

// Both ways to the folder that the setup would have to trust: the full path
// as typed (its junctions themselves are on the way) and the final one that
// the file system resolves it to.  Root first, each folder once (compared
// without regard to ASCII case).
std::vector<std::string> FoldersOnTheWay(const std::string& fullPath, const std::string& finalPath);

// A path that GetFinalPathNameByHandle gives ("\\?\C:\...",
// "\\?\UNC\server\share\...") as a usual one ("C:\...",
// "\\server\share\..."); other text as it is.
std::wstring WithoutFinalPrefix(const std::wstring& path);

// Whether `folder` is `parent` or below it, both full paths ending in a
// backslash (as the file system resolved them), without regard to ASCII case.
bool IsAtOrBelow(const std::string& folder, const std::string& parent);

// On Windows.  Folders are paths in the system's code page, ending in a
// backslash.

// The folder as the file system sees it: the full path with "." and ".."
// resolved, and its existing part through junctions, links and short names
// (the final path, where Windows has it: Vista and later; long names on
// Windows XP); the part that does not exist yet follows as typed.  Ends in a
// backslash; the text as given when Windows cannot resolve it.
struct ResolvedFolder {
    std::string full;    // GetFullPathName's
    std::string final;   // through what exists
};
ResolvedFolder ResolveFolder(const std::string& folder);

// The verdict on the way to `folder` (see JudgePath), read from the disk.
PathVerdict JudgeInstallPath(const std::string& folder);

// Reads a folder's owner and DACL as the rules above see them; nothing when
// Windows cannot read them.
std::optional<FolderAcl> ReadFolderAcl(const std::string& folder);

// Whether Windows reads this security descriptor (SDDL) as safe for an
// install folder.
bool IsSafeDescriptor(const std::wstring& sddl);

// The security descriptor that MakeFoldersSafely gives each folder it makes
// outside Program Files, as Windows reads it back (SDDL of its owner and
// DACL, with whether the DACL is protected); empty when Windows cannot.
std::wstring MadeFolderDescriptor();

// Makes every missing folder up to `folder`, parent first (`parents`), or
// the folder alone, whose parent must exist then.  Outside Program Files
// each is given kInstallFolderSddl in the call that makes it, never made
// open and secured later; below Program Files each inherits what Program
// Files passes on.  The folders made are added to `made` (also on failure);
// false when one could not be made.
enum class MissingParents { Make, Fail };
[[nodiscard]] bool MakeFoldersSafely(const std::string& folder, const std::string& programFilesDir,
                                     std::vector<std::string>& made, MissingParents parents = MissingParents::Make);

// Whether `folder` lies in Program Files (as the file system resolves both).
bool IsInProgramFiles(const std::string& folder, const std::string& programFilesDir);

// Whether the volume that holds `folder` (or its nearest existing parent)
// keeps permissions; true when Windows cannot tell.
bool VolumeKeepsPermissions(const std::string& folder);

// Gives an existing folder owner Administrators and the protected DACL, and
// what it holds the entries it inherits from it, and nothing else.
[[nodiscard]] bool SecureExistingFolder(const std::string& folder);

// A folder's owner and DACL as a self-relative security descriptor, with
// whether its DACL is protected; empty when Windows cannot read them.
std::vector<uint8_t> ReadFolderDescriptor(const std::string& folder);

// Puts a descriptor from ReadFolderDescriptor back on the folder: its owner,
// its DACL, protected or inheriting as it was.  True also when the folder is
// gone (nothing is left to put back).
[[nodiscard]] bool RestoreFolderDescriptor(const std::wstring& folder, const std::vector<uint8_t>& descriptor);

}  // namespace kelo::install
