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

// The exit codes of uninstall.exe.
enum ExitCode : int {
    kRemoved = 0,           // everything of the installation is gone
    kIncomplete = 1,        // something could not be removed; the rest was
    kUsageShown = 2,        // unknown arguments: nothing was removed
    kDeclined = 3,          // the user said no: nothing was removed
    kLiveInstallation = 4,  // silentcurdir in the registered installation: nothing removed
    kInterrupted = 5,       // an interrupted installation is not undone yet: nothing removed
};

}  // namespace kelo::uninstaller
