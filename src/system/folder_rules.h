// The pure rules behind the system folder step: the install-rights test on
// the program files folder, the Start-menu group folders, where the 32-bit
// uninstall entries live, and the folder of an earlier installation taken
// from its uninstall command.  No registry here: the Windows side reads the
// values and hands them in.
#pragma once

#include <optional>
#include <string>

namespace kelo::system {

// True when the folder begins with a drive letter, a colon and a backslash
// (the first ":\" is at the second character).  A UNC path, an empty value
// (the key could not be opened with full access) or a relative path fail.
bool HasInstallRightsFor(const std::string& programFilesDir);

// Folders in UTF-16, as the shell folders are read: a user's profile may be
// named in any script.
struct StartMenuFolders {
    std::wstring startMenuDir;             // all-users group, by the interface language
    std::wstring userStartMenuDirDisplay;  // the user's group named by DisplayName
    std::wstring userStartMenuDirLatin;    // the user's group named by EnglishName
};

// The Start-menu groups from the all-users and the user's Programs folders
// (both already ending in a backslash, or empty).  An all-users folder
// shorter than two characters is replaced by the user's.
StartMenuFolders ComposeStartMenuFolders(const std::wstring& commonPrograms,
                                         const std::wstring& userPrograms,
                                         const std::wstring& displayName,
                                         const std::wstring& englishName, bool russianUI);

// The folder, with its trailing backslash, of the program that an
// "UninstallString" runs.  Both forms are accepted: the path as it stands,
// and the path in double quotes (anything after the closing quote is not part
// of it).  Empty when no backslash precedes the path's last character: such a
// value names no folder.
std::optional<std::string> FolderOfUninstallCommand(const std::string& command);

// What an uninstall entry says about the folder of its installation.
enum class EntryState {
    None,         // no entry, or one without an "UninstallString"
    NamesFolder,  // `folder` is the one its "UninstallString" runs a program in
    // It is there but tells nothing for sure: it would not open or read, its
    // value holds no string, or the string cannot be cut to a folder.
    Unreadable,
};
struct EntryReading {
    EntryState state = EntryState::None;
    std::string folder;  // with its trailing backslash, for NamesFolder
};

// The folder of the installation that the setup goes by: the native entry's
// when it names one, the 32-bit entry's only otherwise; nothing when
// neither names a folder.
std::optional<std::string> RegisteredFolder(const EntryReading& native, const EntryReading& wow32);

// The 32-bit branch of a key path under HKEY_LOCAL_MACHINE: "WOW6432Node\"
// inserted after the first backslash (Software\WOW6432Node\Microsoft\...).
std::string Wow6432KeyPath(const std::string& keyPath);

}  // namespace kelo::system
