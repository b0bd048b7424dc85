#include "system/folder_rules.h"

#include "platform/path_helpers.h"

namespace kelo::system {

bool HasInstallRightsFor(const std::string& programFilesDir) {
    return programFilesDir.find(":\\") == 1;
}

StartMenuFolders ComposeStartMenuFolders(const std::wstring& commonPrograms,
                                         const std::wstring& userPrograms,
                                         const std::wstring& displayName,
                                         const std::wstring& englishName, bool russianUI) {
    // Without an all-users Programs folder the group goes to the user's.
    const std::wstring& allUsers = commonPrograms.size() < 2 ? userPrograms : commonPrograms;
    return {
        allUsers + (russianUI ? displayName : englishName) + L"\\",
        userPrograms + displayName + L"\\",
        userPrograms + englishName + L"\\",
    };
}

std::optional<std::string> FolderOfUninstallCommand(const std::string& command) {
    std::string path = command;
    if (!path.empty() && path.front() == '"') {
        // The quoted form that protects a path with blanks.
        const size_t close = path.find('"', 1);
        path = path.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    // The last character is never examined: a value ending in a backslash
    // does not name a file in that folder.
    if (path.size() < 2) return std::nullopt;
    const size_t slash = platform::LastBackslash(path, path.size() - 1);
    if (slash == std::string::npos) return std::nullopt;
    return path.substr(0, slash + 1);
}

std::optional<std::string> RegisteredFolder(const EntryReading& native, const EntryReading& wow32) {
    if (native.state == EntryState::NamesFolder) return native.folder;
    if (wow32.state == EntryState::NamesFolder) return wow32.folder;
    return std::nullopt;
}

std::string Wow6432KeyPath(const std::string& keyPath) {
    const size_t slash = keyPath.find('\\');
    if (slash == std::string::npos) return keyPath + "\\WOW6432Node\\";
    return keyPath.substr(0, slash + 1) + "WOW6432Node\\" + keyPath.substr(slash + 1);
}

}  // namespace kelo::system
