// What the installation step after the wizard does to Windows, as plain
// data: the Startup link to remove, the compatibility mark, the values of
// the uninstall entry, the Start-menu groups of earlier installations to
// remove, the folders to make, the program files, the shortcuts to create,
// and the order of all of these as a list of steps.  Built by a pure
// function from the setup's folders and the language module's texts;
// carried out step by step by ApplyRegistration (uninstall_entry.h), which
// records before each step what undoes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::system {

inline constexpr const char kEstimatedSizeName[] = "EstimatedSize";

struct EntryValue {
    // REG_SZ of a system code page text, REG_DWORD, REG_SZ of a Unicode text
    enum class Type { String, Integer, WideString };
    std::string name;
    Type type = Type::String;
    std::string text;    // for String
    int32_t number = 0;  // for Integer
    std::wstring wideText;  // for WideString
};

// The link file is `folder` + `fileName` (the name ends in ".lnk").
struct PlannedShortcut {
    std::wstring folder;
    std::wstring fileName;
    std::string target;
    std::string arguments;
    std::wstring description;
    int iconIndex = 0;
};

// One kind of step of the completion, in the words of the plan's lists.
enum class Step : uint8_t {
    SecureFolder,       // the existing install folder: owner and permissions of the setup's own
    RemoveStartupLink,  // the user's Startup link of the program
    MarkCompatibility,  // the compatibility layer's value for the program
    EntryValue,         // one value of the uninstall entry (entryValues[index])
    RemoveOldGroup,     // one Start-menu group of an earlier installation
    MakeGroupFolder,    // the Start-menu group's folder
    MakeFolder,         // one folder (foldersToCreate[index])
    MakeLanguageFolder, // the language modules' folder, on a move to another folder
    InstallFile,        // one program file (fileItems[index])
    MakeShortcut,       // one link (shortcuts[index])
    EstimatedSize,      // the entry's "EstimatedSize", measured at the end
    ProductUserKey,     // the product's settings key of the current user
};

// What a step that fails means for the run.
enum class OnFailure {
    RollBack,  // the installation cannot work: every step done is undone
    Warn,      // the user is told once, and the run goes on
    GoOn,      // worth doing, but nothing depends on it
};
OnFailure FailureMeaning(Step step);

struct PlannedStep {
    Step step = Step::RemoveStartupLink;
    std::size_t index = 0;  // into the plan's list of that kind, where it has one
    bool operator==(const PlannedStep&) const = default;
};

struct RegistrationInputs {
    // The product, the folders the setup read and the user's choices;
    // folders end in a backslash.
    std::string programName;
    std::string installDir;
    std::string version;
    int32_t versionMajor = -1;  // -1: the value is not written
    int32_t versionMinor = -1;
    bool russianUI = false;
    std::string makerHomePage;  // no trailing slash
    std::string uninstallKeyPath;
    // The shell folders in UTF-16, as Windows keeps them.
    std::wstring startMenuDir;
    std::wstring commonDesktopDir;
    std::wstring userStartMenuDirLatin;
    std::wstring userStartMenuDirDisplay;
    std::wstring startupDir;  // the user's Startup folder
    // The user's "Startup" or "Programs" folder is named but could not be read.
    bool startupUnreadable = false;
    bool userProgramsUnreadable = false;
    bool createDesktopShortcut = false;
    // An installation was registered or found before the run: a rollback
    // keeps it.
    bool previousInstallation = false;
    // The user moved the installation away from the folder prepared before
    // the wizard, where an earlier installation may still be working.
    bool installDirChanged = false;
    // The install folder was made for this installation (by the wizard):
    // undone, it goes again while empty.
    bool installDirMade = false;
    // The install folder was there before the run, outside Program Files:
    // unless only administrators may change it already, it is secured
    // before anything else is done.
    bool secureInstallDir = false;
    // The folder prepared before the wizard (where an older 32-bit entry may
    // point, and which a move leaves to its uninstaller).
    std::string preparedFolder;
    std::string fileList;  // the files to install (FileList)
    // From the language module: "progname", "progdescr0" (every line), "uninstall".
    std::wstring nameText;
    std::wstring descriptionText;
    std::wstring uninstallText;
    std::string dateStamp;  // today as YYYYMMDD
};

struct RegistrationPlan {
    // The order in which everything below is done.
    std::vector<PlannedStep> steps;
    std::wstring startupLink;                // removed first (empty: no Startup folder)
    // The Startup folder is named but could not be read: its step fails, and
    // the user is told as for a link that could not be removed.
    bool startupUnreadable = false;
    std::string compatibilityKey;            // under HKEY_LOCAL_MACHINE
    std::string compatibilityValue;          // the program's full path
    std::string uninstallKey;                // under HKEY_LOCAL_MACHINE
    std::vector<EntryValue> entryValues;     // written before any file is installed
    std::vector<std::wstring> oldGroupFolders;  // removed with everything in them
    // The user's Programs folder is named but could not be read: the groups
    // of earlier installations there cannot be looked for.
    bool userGroupsUnreadable = false;
    // The Start-menu group's folder, made once the old groups are gone
    // (empty: no full path for it, no links there).
    std::wstring groupFolder;
    std::vector<std::string> foldersToCreate;  // one level each, in order
    // The folder of the language modules, made once the install folder is
    // there (empty when the list has none).  The modules cannot go in
    // without it: its failure is the files' failure.
    std::string languageFolder;
    bool installDirMade = false;               // see RegistrationInputs
    bool secureInstallDir = false;             // see RegistrationInputs
    std::vector<PlannedShortcut> shortcuts;       // made once the files are in place
    // A link was left out because Windows named no full path for its folder
    // (the Start menu's or the desktop's): the user is told once.
    bool linksSkipped = false;
    std::string installDir;                  // measured for "EstimatedSize" at the end
    std::string preparedFolder;              // see RegistrationInputs
    // When the installation moves to another folder, the entry (and the
    // removal of the old groups) waits until every file is in place, so that
    // a failed move leaves the entry naming the installation that works.
    bool entryOnceFilesAreIn = false;
    // The items of the file list and their targets, in list order.
    std::vector<std::string> fileItems;
    std::vector<std::string> fileTargets;
    bool previousInstallation = false;  // see RegistrationInputs
};

// What the installation step did, for the completion phase to decide what
// the user is told and what runs next.
struct RegistrationOutcome {
    // A step whose failure ends the run failed, and every step done before
    // it was undone; `failed` names what (a file's path, a value's name).
    bool rolledBack = false;
    std::string failed;
    // Something of the undo could not be done: the journal stays, and the
    // next start of the setup tries again.
    bool undoIncomplete = false;
    // What failed is a folder that could not be made (`failed` names it).
    bool folderFailed = false;
    // The run succeeded and its journal is marked so: it stays until the
    // caller has done what is left (CloseCommittedRun, undo.h), so that a
    // run cut off before is finished by the next start.
    bool committed = false;
    // Before the run an installation was registered or found: it is what
    // the rollback kept.
    bool previousKept = false;
    bool startupFailed = false;                 // the Startup link could not be handled
    bool userGroupsUnreadable = false;          // see RegistrationPlan
    std::vector<std::wstring> failedShortcuts;  // link files that could not be saved
    bool linksSkipped = false;                  // links left out for want of a folder
    // Shortcuts do not count: the program works without them.
    bool Complete() const { return !rolledBack; }
};

RegistrationPlan PlanRegistration(const RegistrationInputs& in);

// The command line of the uninstaller as the entry stores it: the path in
// double quotes, so that a folder with blanks cannot be taken for a shorter
// program path ("C:\Program.exe").
std::string QuotedCommand(const std::string& path);

// "EstimatedSize" for a measured size in KiB; nothing when it could not be
// measured (-1).
std::optional<EntryValue> EstimatedSizeValue(int32_t sizeKB);

// True for a path that names its drive or server ("C:\...", "\\server\..."),
// so that it does not depend on the current folder.
bool IsFullPath(const std::string& path);
bool IsFullPath(const std::wstring& path);

}  // namespace kelo::system
