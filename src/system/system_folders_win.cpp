#include "system/system_folders.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "platform/path_helpers.h"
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

// A string value of the open key, or "" when the value is absent or holds
// no string: a value of another type must not stop every later run.
std::string ReadIfPresent(const Registry& reg, const char* name) {
    return reg.ReadStringIfPresent(name).value_or(std::string());
}

// An environment variable, or "" when it is not set.
std::string Environment(const char* name) {
    char buffer[MAX_PATH + 1];
    const DWORD n = ::GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The program files folder when the Windows key opened with full access but
// names none as a string: as the session's environment has it (the native
// one on 64-bit Windows, which the installer writes to), else the system
// drive's "Program Files".
std::string DefaultProgramFiles(bool is64BitWindows) {
    std::string folder = Environment(is64BitWindows ? "ProgramW6432" : "ProgramFiles");
    if (folder.empty()) folder = Environment("ProgramFiles");
    if (HasInstallRightsFor(folder + "\\")) return folder;
    char windows[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryA(windows, sizeof windows);
    if (n < 3 || n >= sizeof windows) return std::string();
    return std::string(windows, 3) + "Program Files";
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
        if (reg.OpenKey(s.WindowsKeyPath, false)) {
            programFiles = ReadIfPresent(reg, "ProgramFilesDir");
            // A missing or non-string value must not stop every later run.
            if (programFiles.empty()) programFiles = DefaultProgramFiles(s.Is64BitWindows);
        }
        platform::AddBackslash(programFiles);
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
    platform::AddBackslash(s.InstallDir);
    return true;
}

}  // namespace kelo::system
