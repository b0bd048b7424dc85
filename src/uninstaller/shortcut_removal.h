// Deleting the shortcuts that the installation's programs are started from.
// A link counts as the installation's only when its target lies in the
// install folder, so links of another installation, and the user's own
// links to anything else, stay.  COM must be initialised on the thread.
#pragma once

#include <string>
#include <vector>

namespace kelo::uninstaller {

// The folders as Windows keeps them (UTF-16): a user's profile may be named
// in any script.
struct ShortcutPlaces {
    std::vector<std::wstring> groupFolders;  // Start-menu groups, each with its backslash
    std::wstring commonDesktop;              // the all-users desktop, or empty
    std::wstring startup;                    // the user's Startup folder, or empty
};

// Deletes every link into `installDir` in the Start-menu groups (then each
// group that is left empty), the all-users desktop link named after one of
// `productNames`, and the user's Startup link named after the program.
// Links are named after the language modules' texts, in any script, so they
// are found and deleted through the W functions.  Returns the links that
// could not be deleted, spelled in the system's code page for the report.
std::vector<std::string> RemoveShortcuts(const ShortcutPlaces& places,
                                         const std::vector<std::wstring>& productNames,
                                         const std::string& installDir);

}  // namespace kelo::uninstaller
