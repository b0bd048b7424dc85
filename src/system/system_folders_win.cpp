#include "system/system_folders.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "install/path_helpers.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "system/folder_rules.h"
#include "system/shell_folders.h"

#include <optional>

namespace kelo::system {

std::string DisplayNameForFolders(const std::wstring& displayName, const std::string& latinName) {
    return platform::ToAnsi(displayName).value_or(latinName);
}

namespace {

// A string value of the open key, or "" when the value is absent.
std::string ReadIfPresent(const Registry& reg, const char* name) {
    return reg.ValueExists(name) ? reg.ReadString(name) : std::string();
}

}  // namespace

bool ReadSystemFolders() {
    driver::SetupState& s = driver::Setup();
    Registry& reg = *s.Registry;

    std::string programFiles;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    {
        platform::ScopeExit close([&] { reg.CloseKey(); });
        // Full access is asked for: a user who may not write here cannot
        // open the key, and the empty folder then fails the rights test.
        if (reg.OpenKey(s.WindowsKeyPath, false)) programFiles = ReadIfPresent(reg, "ProgramFilesDir");
        install::AddBackslash(programFiles);
        s.HasInstallRights = HasInstallRightsFor(programFiles);
    }
    const CommonShellFolders common = ReadCommonShellFolders(reg, s.WindowsKeyPath);
    s.CommonDesktopDir = common.desktop;

    std::string userPrograms;
    try {
        const UserShellFolders user = ReadUserShellFolders(reg, s.WindowsKeyPath);
        userPrograms = user.programs;
        s.StartupDir = user.startup;
    } catch (const SetupError&) {
        driver::ShowError("No access to system registry",
                          // "Нет доступа к системному реестру"
                          "\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA "
                          "\xF1\xE8\xF1\xF2\xE5\xEC\xED\xEE\xEC\xF3 \xF0\xE5\xE5\xF1\xF2\xF0\xF3");
        return false;
    }

    s.UninstallKeyPath = s.WindowsKeyPath + "Uninstall\\";

    const StartMenuFolders groups = ComposeStartMenuFolders(common.programs, userPrograms,
                                                            DisplayNameForFolders(s.DisplayName, s.EnglishName),
                                                            s.EnglishName,
                                                            s.RussianUI);
    s.StartMenuDir = groups.startMenuDir;
    s.UserStartMenuDirDisplay = groups.userStartMenuDirDisplay;
    s.UserStartMenuDirLatin = groups.userStartMenuDirLatin;

    // An earlier installation keeps its folder: the entry in the native
    // view first, the 32-bit one only when that names none.
    s.InstallDir = programFiles + s.ProgramName;
    std::optional<std::string> earlier = RegisteredInstallFolder(reg, s.UninstallKeyPath + s.ProgramName);
    if (!earlier)
        earlier = RegisteredInstallFolder(reg, Wow6432KeyPath(s.UninstallKeyPath) + s.ProgramName);
    if (earlier) s.InstallDir = *earlier;
    install::AddBackslash(s.InstallDir);
    return true;
}

}  // namespace kelo::system
