#include "installer_entries.h"

namespace kelo::lngcheck {
namespace {

constexpr EntryRule kIdentity[] = {
    {"LangVer", false, 0, 0},
    {"LangName", false, 0, 0},
    {"LangCode", true, 0, 0},
    {"LangCharSet", false, 0, 0},
    {"ProgName", false, 0, 0},  // goes into other texts' placeholders: none of its own
};

// Which lines the installer reads and formats: the wizard formats the whole
// ProgDescr0 block with %1 = version; PreLicence's first line is the title
// (%1 = name and version, %2 = the description) while its other lines are
// shown unformatted; OlderFileVer's block gets the file name; only the first
// line of InstallDone is read, with %1 = name, version and description.
// InstallIncomplete is read whole, %1 = name and version on its first line
// and %2 = what was not installed on a later one (ProgramListEntry names the
// uninstall entry there); ShortcutsFailed gets the link files as %1 after
// its first line; NoLinkFolder is one line without placeholders.
// When a completion cannot finish and is undone, InstallRolledBack (an
// earlier installation was kept) or InstallNotChanged (there was none) is
// read whole, %1 = name on its first line and %2 = what could not be written
// on a later one; InterruptedUndone is one line, %1 = name.  FilesHeld,
// before the completion's first change, is read whole, %1 = name on its
// first line and %2 = the files in use, one per line, on a later one.  The options
// step refuses a folder with PathTooLong, read whole with %1 = the folder and
// %2 = the longest folder path that fits, and with DiskSpace, read whole with
// %1 = the drive, %2 = the space needed and %3 = the free space; a folder on
// a way that others than administrators may change with OpenFolder, read
// whole with %1 = the folder, %2 = the folder they may change and %3 = the
// folder proposed instead, and one on a drive that keeps no permissions
// with NoPermissions, read whole with %1 = the folder and %2 = the folder
// proposed instead: these may stand on any line.
constexpr EntryRule kTexts[] = {
    {"ProgDescr0", true, 1, 1},
    {"PreLicence", true, 2, 0},
    {"LicenceText", true, 0, 0},
    {"PostLicence", false, 0, 0},
    {"InstallOptions", false, 0, 0},
    {"KeloFolder", true, 0, 0},
    {"PathDemand", true, 0, 0},
    {"BadFolder", true, 0, 0},
    {"DesktopShortcut", false, 0, 0},
    {"RunAfterInstall", false, 0, 0},
    {"Cancel", false, 0, 0},
    {"Next", false, 0, 0},
    {"SoundQuest", false, 0, 0},
    {"OlderFileVer", true, 1, 1},
    {"FilesInstall", false, 0, 0},
    {"InstallDone", false, 1, 0},
    {"Uninstall", false, 0, 0},
    {"InstallIncomplete", true, 1, 2},
    {"ProgramListEntry", false, 0, 0},
    {"ShortcutsFailed", true, 0, 1},
    {"NoLinkFolder", false, 0, 0},
    {"InstallRolledBack", true, 1, 2},
    {"InstallNotChanged", true, 1, 2},
    {"InterruptedUndone", false, 1, 0},
    {"FilesHeld", true, 1, 2},
    {"PathTooLong", true, 2, 2},
    {"DiskSpace", true, 3, 3},
    {"OpenFolder", true, 3, 3},
    {"NoPermissions", true, 2, 2},
};

// The uninstaller formats the question's first line with %1 = name and
// %2 = folder; the files in use with %1 = the list of files on its own line
// and %2 = name in the line after it; the files left and the usage with %1
// in their further lines; the final message and the kept folder with %1 in
// their one line; the refusal while an interrupted installation is not yet
// undone with %1 = name in its one line; and the refusal while a setup or
// another removal runs, the same.
constexpr EntryRule kUninstallerTexts[] = {
    {"UninstallQuest", true, 2, 0},
    {"UninstallBusy", true, 0, 2},
    {"UninstallDone", false, 1, 0},
    {"UninstallLeft", true, 0, 1},
    {"UninstallKept", false, 1, 0},
    {"UninstallUsage", true, 0, 1},
    {"UninstallInterrupted", false, 1, 0},
    {"UninstallSetupRunning", false, 1, 0},
};

}  // namespace

std::span<const EntryRule> IdentityEntries() { return kIdentity; }
std::span<const EntryRule> InstallerTextEntries() { return kTexts; }
std::span<const EntryRule> UninstallerTextEntries() { return kUninstallerTexts; }

}  // namespace kelo::lngcheck
