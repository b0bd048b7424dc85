#include "system/shell_folders.h"

#include "platform/path_helpers.h"
#include "system/folder_rules.h"

namespace kelo::system {
namespace {

const char kShellFolders[] = "Explorer\\Shell Folders";
const char kUninstallString[] = "UninstallString";

// A string value of the key, or "" when the value is absent or holds no
// string: a value of another type must not stop every later run.
std::string ReadIfPresent(const RegistryKey& key, const char* name) {
    return key.ReadString(name).value_or(std::string());
}

std::string Folder(std::string path) {
    platform::AddBackslash(path);
    return path;
}

bool IsNtPlatform() { return (::GetVersion() & 0x80000000u) == 0; }

}  // namespace

CommonShellFolders ReadCommonShellFolders(REGSAM access, const std::string& windowsKeyPath) {
    CommonShellFolders folders;
    const std::optional<RegistryKey> key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, windowsKeyPath + kShellFolders, access);
    folders.desktop = Folder(key ? ReadIfPresent(*key, "Common Desktop") : std::string());
    if (key && IsNtPlatform()) folders.programs = ReadIfPresent(*key, "Common Programs");
    platform::AddBackslash(folders.programs);
    return folders;
}

std::optional<UserShellFolders> ReadUserShellFolders(REGSAM access, const std::string& windowsKeyPath) {
    const std::optional<RegistryKey> key =
        RegistryKey::Open(HKEY_CURRENT_USER, windowsKeyPath + kShellFolders, access);
    if (!key) return std::nullopt;
    UserShellFolders folders;
    folders.programs = Folder(ReadIfPresent(*key, "Programs"));
    folders.startup = Folder(ReadIfPresent(*key, "Startup"));
    return folders;
}

std::optional<std::string> RegisteredInstallFolder(REGSAM access, const std::string& keyPath) {
    const std::optional<RegistryKey> key = RegistryKey::Open(HKEY_LOCAL_MACHINE, keyPath, access);
    if (!key) return std::nullopt;
    // A value that holds no string names no installation.
    const std::optional<std::string> command = key->ReadString(kUninstallString);
    if (!command) return std::nullopt;
    return FolderOfUninstallCommand(*command);
}

}  // namespace kelo::system
