// What the uninstaller removes from its folder, as plain data: exactly the
// files that the installer writes there (the program files of every install
// list, the service program included, and the language modules with the
// locale table), each with the "~" copy that an interrupted replacement
// leaves, and the language folder once it is empty.  The uninstaller itself
// is not among them: the temporary copy removes it last, with the folder.
// Anything else in the folder is the user's and stays.
#pragma once

#include <string>
#include <vector>

namespace kelo::uninstaller {

struct FolderRemoval {
    std::vector<std::string> files;  // full paths, program files first
    std::string languageFolder;      // removed when empty, with its backslash
};

// `installDir` ends in a backslash.
FolderRemoval PlanFolderRemoval(const std::string& installDir);

// What one uninstall entry tells about this folder.
enum class EntryEvidence {
    Absent,            // no entry, or one that names no installation
    NamesThisFolder,   // its "UninstallString" runs a program in this folder
    NamesOtherFolder,  // it runs a program in another folder, by its full path
    Unreadable,        // it is there, but what it names could not be read for sure
};

// An entry, by its key path under HKEY_LOCAL_MACHINE, and what it tells.
struct EntryFinding {
    std::string keyPath;
    EntryEvidence evidence = EntryEvidence::Absent;
};

// Whether the entries, read as the setup reads them (the native one when
// it names a folder, the 32-bit one only otherwise), prove that this folder
// is not the registered installation.  Anything unread proves nothing: a
// silent removal then keeps the folder, which may be live.
bool ProvesNotRegistered(EntryEvidence native, EntryEvidence wow32);

// The entries to delete with the installation: those that name its folder.
std::vector<std::string> EntriesOfThisFolder(const std::vector<EntryFinding>& entries);
// The entries that could not be read: they stay, and the user is told so.
std::vector<std::string> UnreadEntries(const std::vector<EntryFinding>& entries);

// The exit codes of uninstall.exe.
enum ExitCode : int {
    kRemoved = 0,           // everything of the installation is gone
    kIncomplete = 1,        // something could not be removed; the rest was
    kUsageShown = 2,        // unknown arguments: nothing was removed
    kDeclined = 3,          // the user said no: nothing was removed
    kLiveInstallation = 4,  // silentcurdir in the registered installation: nothing removed
    kInterrupted = 5,       // an interrupted installation is not undone yet: nothing removed
    kNotNow = 6,            // a setup or another removal runs (or the lock cannot be had): nothing removed
};

}  // namespace kelo::uninstaller
