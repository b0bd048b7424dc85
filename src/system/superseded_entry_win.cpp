/*
 * Deletes the older 32-bit uninstall entry only when it reads cleanly and names, as a full path,
 * the same folder the setup prepared. Otherwise it reports whether the entry was absent or left in
 * place.
 */
#include "system/superseded_entry.h"

#include "install/same_folder.h"
#include "system/folder_rules.h"
#include "system/registration_plan.h"
#include "system/shell_folders.h"

namespace kelo::system {

SupersededEntry RemoveSupersededWow32Entry(REGSAM access, const std::string& uninstallKeyPath,
                                          const std::string& programName,
                                          const std::string& preparedFolder) {
    // In any other view the 32-bit path may lead to the entry just written.
    if ((access & KEY_WOW64_64KEY) == 0) return SupersededEntry::None;
    const std::string keyPath = Wow6432KeyPath(uninstallKeyPath) + programName;
    const EntryReading entry = RegisteredInstallFolder(access, keyPath);
    if (entry.state == EntryState::None) return SupersededEntry::None;
    // Unreadable entries, relative paths and other folders all end as Kept, so an entry must prove
    // it is the prepared folder's before it is deleted.
    if (entry.state != EntryState::NamesFolder || !IsFullPath(entry.folder) ||
        !install::IsSameFolder(entry.folder, preparedFolder))
        return SupersededEntry::Kept;
    // A failed tree delete also reports Kept.
    return platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, keyPath, access) == ERROR_SUCCESS ? SupersededEntry::Removed
                                                                                      : SupersededEntry::Kept;
}

}  // namespace kelo::system
