#include "system/system_folders.h"

#include "platform/path_helpers.h"
#include "platform/text_codec.h"
#include "system/folder_rules.h"
#include "system/shell_folders.h"

#include <optional>

namespace kelo::system {

std::string DisplayNameForFolders(const std::wstring& displayName, const std::string& latinName) {
    return platform::ToAnsi(displayName).value_or(latinName);
}

namespace {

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

std::optional<SystemFolders> ReadSystemFolders(const FolderInputs& in) {
    SystemFolders s;

    std::string programFiles;
    // Full access is asked for: a user who may not write here is refused
    // the key, and has no rights.  A key that is not there names no folder,
    // and the empty folder then fails the rights test.
    const platform::KeyLookup windows = platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, in.windowsKeyPath, in.access);
    if (windows.key) {
        // A missing or non-string value must not stop every later run.
        programFiles = windows.key->ReadString("ProgramFilesDir").value_or(std::string());
        if (programFiles.empty()) programFiles = DefaultProgramFiles(in.is64BitWindows);
    }
    platform::AddBackslash(programFiles);
    s.hasInstallRights = windows.status != ERROR_ACCESS_DENIED && HasInstallRightsFor(programFiles);

    const CommonShellFolders common = ReadCommonShellFolders(in.access, in.windowsKeyPath);
    s.commonDesktopDir = common.desktop;

    const std::optional<UserShellFolders> user = ReadUserShellFolders(in.access, in.windowsKeyPath);
    if (!user) return std::nullopt;
    s.startupDir = user->startup.path;
    s.startupUnreadable = user->startup.unreadable;
    s.userProgramsUnreadable = user->programs.unreadable;

    s.uninstallKeyPath = in.windowsKeyPath + "Uninstall\\";

    const StartMenuFolders groups =
        ComposeStartMenuFolders(common.programs, user->programs.path,
                                platform::FromAnsi(DisplayNameForFolders(in.displayName, in.programName)),
                                platform::FromAnsi(in.programName), in.russianUI);
    s.startMenuDir = groups.startMenuDir;
    s.userStartMenuDirDisplay = groups.userStartMenuDirDisplay;
    s.userStartMenuDirLatin = groups.userStartMenuDirLatin;

    // An earlier installation keeps its folder: the entry in the native
    // view first, the 32-bit one only when that names none.
    s.installDir = programFiles + in.programName;
    const EntryReading native = RegisteredInstallFolder(in.access, s.uninstallKeyPath + in.programName);
    const EntryReading wow32 =
        RegisteredInstallFolder(in.access, Wow6432KeyPath(s.uninstallKeyPath) + in.programName);
    if (const std::optional<std::string> earlier = RegisteredFolder(native, wow32)) s.installDir = *earlier;
    // An entry that would not read is still an installation's.
    s.installationRegistered = native.state != EntryState::None || wow32.state != EntryState::None;
    platform::AddBackslash(s.installDir);
    s.programFilesDir = programFiles;
    return s;
}

}  // namespace kelo::system
