// Where things go, read from the registry through the setup's Registry
// before the wizard: the program files folder and the install-rights test,
// the all-users desktop, the Start-menu groups, the user's Startup folder,
// the uninstall entries' key path, and the folder of an earlier installation
// (its native uninstall entry first, the 32-bit WOW6432Node one second),
// which then replaces the default install folder.
#pragma once

#include <string>

namespace kelo::system {

// The product's display name as a folder name in the system's code page, as
// the Start-menu group is named; the Latin name when that code page cannot
// spell it (a name of question marks would be no folder, or another one).
std::string DisplayNameForFolders(const std::wstring& displayName, const std::string& latinName);

// Fills HasInstallRights, CommonDesktopDir, StartupDir, UninstallKeyPath,
// StartMenuDir, UserStartMenuDirDisplay, UserStartMenuDirLatin and
// InstallDir of the setup state.  False only when the current user's shell
// folders cannot be read; the "No access to system registry" box has then
// been shown and the fields filled before keep their values.  Any other
// registry error (a value of the wrong type) travels on to the caller.
bool ReadSystemFolders();

}  // namespace kelo::system
