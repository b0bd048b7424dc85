// What the registry says about where the installer's links and earlier
// installations are, read in the registry view of the caller's access mask:
//  - the shell folders that the links go into, as the "Explorer\Shell
//    Folders" keys name them, each with a trailing backslash or empty when
//    the value is absent; read with the W functions, since a user's profile
//    may be named in a script that the system's code page cannot spell;
//  - the folder of the installation that an uninstall entry names.
// Every key here is opened for reading only.
#pragma once

#include "system/folder_rules.h"
#include "platform/registry.h"

#include <optional>
#include <string>

namespace kelo::system {

struct CommonShellFolders {
    std::wstring desktop;   // "Common Desktop"
    std::wstring programs;  // "Common Programs", on the Windows NT family only
};
// A folder that the setup removes things from: the value may be there and
// yet not be read (it holds no text, or would not read), which is not the
// same as a user without that folder: there may be something to remove.
struct UserShellFolder {
    std::wstring path;        // with its trailing backslash; empty when not named
    bool unreadable = false;  // the value is there but names no folder that could be read
    bool operator==(const UserShellFolder&) const = default;
};
struct UserShellFolders {
    UserShellFolder programs;  // "Programs"
    UserShellFolder startup;   // "Startup"
};

// The all-users folders under HKEY_LOCAL_MACHINE + `windowsKeyPath`; a key
// that does not open gives empty folders (no links are made or looked for there), and so does a value that holds no
// string.
CommonShellFolders ReadCommonShellFolders(REGSAM access, const std::string& windowsKeyPath);
// The current user's folders under HKEY_CURRENT_USER + `windowsKeyPath`;
// nothing when the key does not open.
std::optional<UserShellFolders> ReadUserShellFolders(REGSAM access, const std::string& windowsKeyPath);

// What the entry at `keyPath` under HKEY_LOCAL_MACHINE says: the folder,
// with its trailing backslash, of the program that its "UninstallString"
// runs; no entry when neither the key nor the value is there; unreadable
// when the key or value is there but would not read, the value holds no
// string, or it names no folder.  Read with read access only.
EntryReading RegisteredInstallFolder(REGSAM access, const std::string& keyPath);

}  // namespace kelo::system
