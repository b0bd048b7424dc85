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

// Folders end in a backslash.  The shell folders are UTF-16, as Windows
// keeps them: a user's profile may be named in any script.
struct SystemFolders {
    bool hasInstallRights = true;
    std::string installDir;  // the default one, or an earlier installation's
    // An uninstall entry names the folder of an earlier installation (it is
    // `installDir`).
    bool installationRegistered = false;
    std::wstring startMenuDir;
    std::wstring userStartMenuDirLatin;
    std::wstring userStartMenuDirDisplay;
    std::wstring commonDesktopDir;
    std::wstring startupDir;
    // The user's "Startup" or "Programs" value is there but could not be
    // read: what is to be removed from that folder cannot be looked for.
    bool startupUnreadable = false;
    bool userProgramsUnreadable = false;
    std::string uninstallKeyPath;
    // Where Windows keeps programs; what it protects, the setup leaves as it is.
    std::string programFilesDir;
};

// Nothing only when the current user's shell folders cannot be read; the
// caller tells the user "No access to system registry".  A value of the
// wrong type counts as absent.
std::optional<SystemFolders> ReadSystemFolders(const FolderInputs& in);

}  // namespace kelo::system
