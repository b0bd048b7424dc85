#include "system/shell_folders.h"

namespace kelo::system {
namespace {

const char kShellFolders[] = "Explorer\\Shell Folders";
const char kUninstallString[] = "UninstallString";

std::wstring Folder(std::wstring path) {
    if (!path.empty() && path.back() != L'\\') path.push_back(L'\\');
    return path;
}

// A folder value of the key as Windows keeps it (UTF-16), with its trailing
// backslash.
UserShellFolder ReadFolder(const platform::RegistryKey& key, const wchar_t* name) {
    const platform::ValueLookup value = key.LookWide(name);
    if (value.presence == platform::Presence::Absent) return {};
    const std::optional<std::wstring> text =
        value.presence == platform::Presence::Present ? platform::WideTextOf(value.data) : std::nullopt;
    if (!text) return {{}, true};
    return {Folder(*text), false};
}

// The same where only the path matters: a value of another type must not
// stop every later run, and no links are made or looked for there.
std::wstring ReadIfPresent(const platform::RegistryKey& key, const wchar_t* name) {
    return ReadFolder(key, name).path;
}

bool IsNtPlatform() { return (::GetVersion() & 0x80000000u) == 0; }

}  // namespace

CommonShellFolders ReadCommonShellFolders(REGSAM access, const std::string& windowsKeyPath) {
    CommonShellFolders folders;
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, windowsKeyPath + kShellFolders, access).key;
    if (!key) return folders;
    folders.desktop = ReadIfPresent(*key, L"Common Desktop");
    if (IsNtPlatform()) folders.programs = ReadIfPresent(*key, L"Common Programs");
    return folders;
}

std::optional<UserShellFolders> ReadUserShellFolders(REGSAM access, const std::string& windowsKeyPath) {
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::OpenToRead(HKEY_CURRENT_USER, windowsKeyPath + kShellFolders, access).key;
    if (!key) return std::nullopt;
    UserShellFolders folders;
    folders.programs = ReadFolder(*key, L"Programs");
    folders.startup = ReadFolder(*key, L"Startup");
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
