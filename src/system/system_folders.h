// Where things go, read from the registry before the wizard: the program files folder and the install-rights test,
// the all-users desktop, the Start-menu groups, the user's Startup folder,
// the uninstall entries' key path, and the folder of an earlier installation
// (its native uninstall entry first, the 32-bit WOW6432Node one second),
// which then replaces the default install folder.
#pragma once

#include "platform/registry.h"

#include <optional>
#include <string>

namespace kelo::system {

// The product's display name as a folder name in the system's code page, as
// the Start-menu group is named; the Latin name when that code page cannot
// spell it (a name of question marks would be no folder, or another one).
std::string DisplayNameForFolders(const std::wstring& displayName, const std::string& latinName);

// What the folders are read with.
struct FolderInputs {
    REGSAM access = platform::kAccess32;  // the registry view the installer writes to
    bool is64BitWindows = false;
    bool russianUI = false;
    std::string windowsKeyPath;  // "Software\Microsoft\Windows\CurrentVersion\"
    std::string programName;     // the Latin name, "Kelo"
    std::wstring displayName;    // the name the Start-menu group is given
};

// Folders end in a backslash.
struct SystemFolders {
    bool hasInstallRights = true;
    std::string installDir;  // the default one, or an earlier installation's
    std::string startMenuDir;
    std::string userStartMenuDirLatin;
    std::string userStartMenuDirDisplay;
    std::string commonDesktopDir;
    std::string startupDir;
    std::string uninstallKeyPath;
    // Where Windows keeps programs; what it protects, the setup leaves as it is.
    std::string programFilesDir;
};

// Nothing only when the current user's shell folders cannot be read; the
// caller tells the user "No access to system registry".  A value of the
// wrong type counts as absent.
std::optional<SystemFolders> ReadSystemFolders(const FolderInputs& in);

}  // namespace kelo::system
