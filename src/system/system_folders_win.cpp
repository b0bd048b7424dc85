#include "system/system_folders.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "install/path_helpers.h"
#include "platform/setup_error.h"
#include "system/folder_rules.h"

#include <optional>

namespace kelo::system {
namespace {

const char kShellFolders[] = "Explorer\\Shell Folders";
const char kUninstallString[] = "UninstallString";

// A string value of the open key, or "" when the value is absent.
std::string ReadIfPresent(const Registry& reg, const char* name) {
    return reg.ValueExists(name) ? reg.ReadString(name) : std::string();
}

std::string Folder(std::string path) {
    install::AddBackslash(path);
    return path;
}

bool IsNtPlatform() { return (::GetVersion() & 0x80000000u) == 0; }

// The folder of the installation that the uninstall entry at `keyPath`
// (under HKEY_LOCAL_MACHINE) names; empty when there is no usable entry.
std::optional<std::string> RegisteredFolder(Registry& reg, const std::string& keyPath) {
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    platform::ScopeExit close([&] { reg.CloseKey(); });
    if (!reg.OpenKey(keyPath, false) || !reg.ValueExists(kUninstallString)) return std::nullopt;
    return FolderOfUninstallCommand(reg.ReadString(kUninstallString));
}

}  // namespace

bool ReadSystemFolders() {
    driver::SetupState& s = driver::Setup();
    Registry& reg = *s.Registry;

    std::string programFiles;
    std::string commonPrograms;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    {
        platform::ScopeExit close([&] { reg.CloseKey(); });
        // Full access is asked for: a user who may not write here cannot
        // open the key, and the empty folder then fails the rights test.
        if (reg.OpenKey(s.WindowsKeyPath, false)) programFiles = ReadIfPresent(reg, "ProgramFilesDir");
        install::AddBackslash(programFiles);
        s.HasInstallRights = HasInstallRightsFor(programFiles);
    }
    {
        platform::ScopeExit close([&] { reg.CloseKey(); });
        const bool open = reg.OpenKey(s.WindowsKeyPath + kShellFolders, false);
        s.CommonDesktopDir = Folder(open ? ReadIfPresent(reg, "Common Desktop") : std::string());
        if (open && IsNtPlatform()) commonPrograms = ReadIfPresent(reg, "Common Programs");
        install::AddBackslash(commonPrograms);
    }

    std::string userPrograms;
    reg.SetRootKey(HKEY_CURRENT_USER);
    try {
        platform::ScopeExit close([&] { reg.CloseKey(); });
        if (!reg.OpenKey(s.WindowsKeyPath + kShellFolders, false))
            throw SetupError("The user's shell folders cannot be opened");
        userPrograms = Folder(ReadIfPresent(reg, "Programs"));
        s.StartupDir = Folder(ReadIfPresent(reg, "Startup"));
    } catch (const SetupError&) {
        driver::ShowError("No access to system registry",
                          // "Нет доступа к системному реестру"
                          "\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA "
                          "\xF1\xE8\xF1\xF2\xE5\xEC\xED\xEE\xEC\xF3 \xF0\xE5\xE5\xF1\xF2\xF0\xF3");
        return false;
    }

    s.UninstallKeyPath = s.WindowsKeyPath + "Uninstall\\";

    const StartMenuFolders groups = ComposeStartMenuFolders(commonPrograms, userPrograms,
                                                            s.DisplayName, s.EnglishName,
                                                            s.RussianUI);
    s.StartMenuDir = groups.startMenuDir;
    s.UserStartMenuDirDisplay = groups.userStartMenuDirDisplay;
    s.UserStartMenuDirLatin = groups.userStartMenuDirLatin;

    // An earlier installation keeps its folder: the entry in the native
    // view first, the 32-bit one only when that names none.
    s.InstallDir = programFiles + s.ProgramName;
    std::optional<std::string> earlier = RegisteredFolder(reg, s.UninstallKeyPath + s.ProgramName);
    if (!earlier)
        earlier = RegisteredFolder(reg, Wow6432KeyPath(s.UninstallKeyPath) + s.ProgramName);
    if (earlier) s.InstallDir = *earlier;
    install::AddBackslash(s.InstallDir);
    return true;
}

}  // namespace kelo::system
