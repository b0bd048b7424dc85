#include "system/shell_folders.h"

#include "platform/path_helpers.h"

namespace kelo::system {
namespace {

const char kShellFolders[] = "Explorer\\Shell Folders";
const char kUninstallString[] = "UninstallString";

// A string value of the key, or "" when the value is absent or holds no
// string: a value of another type must not stop every later run.
std::string ReadIfPresent(const platform::RegistryKey& key, const char* name) {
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
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, windowsKeyPath + kShellFolders, access).key;
    folders.desktop = Folder(key ? ReadIfPresent(*key, "Common Desktop") : std::string());
    if (key && IsNtPlatform()) folders.programs = ReadIfPresent(*key, "Common Programs");
    platform::AddBackslash(folders.programs);
    return folders;
}

std::optional<UserShellFolders> ReadUserShellFolders(REGSAM access, const std::string& windowsKeyPath) {
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::OpenToRead(HKEY_CURRENT_USER, windowsKeyPath + kShellFolders, access).key;
    if (!key) return std::nullopt;
    UserShellFolders folders;
    folders.programs = Folder(ReadIfPresent(*key, "Programs"));
    folders.startup = Folder(ReadIfPresent(*key, "Startup"));
    return folders;
}

EntryReading RegisteredInstallFolder(REGSAM access, const std::string& keyPath) {
    const platform::KeyLookup entry = platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, keyPath, access);
    if (entry.presence == platform::Presence::Absent) return {};
    if (!entry.key) return {EntryState::Unreadable, {}};
    const platform::ValueLookup value = entry.key->Look(kUninstallString);
    if (value.presence == platform::Presence::Absent) return {};
    // A value that cannot be read, holds no string or names no folder may
    // still belong to a working installation: it proves nothing.
    const std::optional<std::string> command = value.presence == platform::Presence::Present ? platform::TextOf(value.data) : std::nullopt;
    const std::optional<std::string> folder = command ? FolderOfUninstallCommand(*command) : std::nullopt;
    if (!folder) return {EntryState::Unreadable, {}};
    return {EntryState::NamesFolder, *folder};
}

}  // namespace kelo::system
