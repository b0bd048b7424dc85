// Who may change the install folder.  The setup runs elevated from it and
// starts programs in it (its uninstaller, the program); a folder that any
// user may write into (one made under C:\ inherits that right) would let
// any user get code run with administrator rights.  Such a folder gets what
// Program Files gives its folders: Administrators and SYSTEM full control,
// Users read and execute, inherited below, and nothing inherited from above.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::install {

// Protected DACL (no entry inherited from the parent; "AI": what it passes
// on marks itself as inherited), each entry for the folder, its subfolders
// and files (OICI): BA and SY full access (FA), BU FILE_GENERIC_READ |
// FILE_GENERIC_EXECUTE, as a number.
inline constexpr const wchar_t kInstallFolderSddl[] =
    L"D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

struct FolderFacts {
    bool underProgramFiles = false;  // Program Files protects what is below it already
    bool createdBySetup = false;     // made by this run, nothing written into it yet
    bool usersMayWrite = false;      // an existing folder's DACL lets users write
};

// The security descriptor (SDDL) to apply to the install folder; nothing
// when its permissions stay as they are.
std::optional<std::wstring> InstallFolderSecurity(const FolderFacts& facts);

// Whom an access-allowed entry of a DACL names, as far as writing goes.
enum class Trustee { AnyUser, Other };  // AnyUser: Everyone, Users, Authenticated Users, Interactive

struct AllowedAce {
    Trustee trustee = Trustee::Other;
    uint32_t mask = 0;
};

// Whether a DACL lets ordinary users write into the folder or change what
// is in it: an allowed entry for any user with a right to write, add,
// delete or take over (on the folder or, inherited, on what it holds).  No
// DACL at all lets everyone do everything.  Deny entries are not weighed:
// a folder that allows and denies at once is secured all the same.
bool UsersMayWrite(const std::optional<std::vector<AllowedAce>>& dacl);

// On Windows.  Folders are paths in the system's code page, ending in a
// backslash.

// Whether the folder's DACL lets ordinary users write into it; true also
// when the DACL cannot be read or the folder has none.
bool UsersMayWriteInto(const std::string& folder);

// The same question of a security descriptor in SDDL, as Windows reads it;
// true also when Windows cannot read it.
bool SecurityLetsUsersWrite(const std::wstring& sddl);

// Sets the DACL of `sddl` on the folder, protected from its parent's.
[[nodiscard]] bool ApplyFolderSecurity(const std::string& folder, const std::wstring& sddl);

// Gives the install folder the protected DACL when it needs one: `created`
// when this run made it (before anything is written into it), or an
// existing folder outside Program Files that users may write into.  False
// when the folder needed it and Windows refused.
[[nodiscard]] bool SecureInstallFolder(const std::string& folder, const std::string& programFilesDir, bool created);

}  // namespace kelo::install
