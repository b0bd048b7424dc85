// What the registry says about where the installer's links and earlier
// installations are, read through a Registry that the caller owns (it keeps
// the access mask, and so the registry view, of its creation):
//  - the shell folders that the links go into, as the "Explorer\Shell
//    Folders" keys name them, each with a trailing backslash or empty when
//    the value is absent;
//  - the folder of the installation that an uninstall entry names.
// Each call sets the root key it needs and closes its key again.
#pragma once

#include "system/registry.h"

#include <optional>
#include <string>

namespace kelo::system {

struct CommonShellFolders {
    std::string desktop;   // "Common Desktop"
    std::string programs;  // "Common Programs", on the Windows NT family only
};
struct UserShellFolders {
    std::string programs;  // "Programs"
    std::string startup;   // "Startup"
};

// The all-users folders under HKEY_LOCAL_MACHINE + `windowsKeyPath`; a key
// that does not open gives empty folders, and so does a value that holds no
// string.
CommonShellFolders ReadCommonShellFolders(Registry& reg, const std::string& windowsKeyPath);
// The current user's folders under HKEY_CURRENT_USER + `windowsKeyPath`;
// raises SetupError when the key does not open.  A value that holds no
// string counts as absent.
UserShellFolders ReadUserShellFolders(Registry& reg, const std::string& windowsKeyPath);

// The folder, with its trailing backslash, of the program that the
// "UninstallString" of the entry at `keyPath` under HKEY_LOCAL_MACHINE
// runs; nothing when there is no such entry, value or folder, or when the
// value holds no string.
std::optional<std::string> RegisteredInstallFolder(Registry& reg, const std::string& keyPath);

}  // namespace kelo::system
