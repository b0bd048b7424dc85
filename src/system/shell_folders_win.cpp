#include "system/shell_folders.h"

#include "platform/path_helpers.h"
#include "platform/setup_error.h"
#include "system/folder_rules.h"

namespace kelo::system {
namespace {

const char kShellFolders[] = "Explorer\\Shell Folders";
const char kUninstallString[] = "UninstallString";

// A string value of the open key, or "" when the value is absent or holds
// no string: a value of another type must not stop every later run.
std::string ReadIfPresent(const Registry& reg, const char* name) {
    return reg.ReadStringIfPresent(name).value_or(std::string());
}

std::string Folder(std::string path) {
    platform::AddBackslash(path);
    return path;
}

bool IsNtPlatform() { return (::GetVersion() & 0x80000000u) == 0; }

}  // namespace

CommonShellFolders ReadCommonShellFolders(Registry& reg, const std::string& windowsKeyPath) {
    CommonShellFolders folders;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    platform::ScopeExit close([&] { reg.CloseKey(); });
    const bool open = reg.OpenKey(windowsKeyPath + kShellFolders, false);
    folders.desktop = Folder(open ? ReadIfPresent(reg, "Common Desktop") : std::string());
    if (open && IsNtPlatform()) folders.programs = ReadIfPresent(reg, "Common Programs");
    platform::AddBackslash(folders.programs);
    return folders;
}

UserShellFolders ReadUserShellFolders(Registry& reg, const std::string& windowsKeyPath) {
    UserShellFolders folders;
    reg.SetRootKey(HKEY_CURRENT_USER);
    platform::ScopeExit close([&] { reg.CloseKey(); });
    if (!reg.OpenKey(windowsKeyPath + kShellFolders, false))
        throw SetupError("The user's shell folders cannot be opened");
    folders.programs = Folder(ReadIfPresent(reg, "Programs"));
    folders.startup = Folder(ReadIfPresent(reg, "Startup"));
    return folders;
}

std::optional<std::string> RegisteredInstallFolder(Registry& reg, const std::string& keyPath) {
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    platform::ScopeExit close([&] { reg.CloseKey(); });
    if (!reg.OpenKey(keyPath, false)) return std::nullopt;
    // A value that holds no string names no installation.
    const std::optional<std::string> command = reg.ReadStringIfPresent(kUninstallString);
    if (!command) return std::nullopt;
    return FolderOfUninstallCommand(*command);
}

}  // namespace kelo::system
