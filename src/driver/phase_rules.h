// The decisions of the preparation and completion phases, as pure functions
// over plain values.
#pragma once

#include "install/file_list_installer.h"

#include <string>
#include <vector>

namespace kelo::driver {

// Told once when links were left out because Windows named no full path for
// the Start-menu or desktop folder, while no language module is loaded.
inline constexpr const char kNoLinkFolderEnglish[] =
    "Windows does not say where the Start menu or desktop folder is, so some shortcuts were "
    "not created. The program works without them.";
// "Windows не сообщает, где находится папка меню «Пуск» или рабочего стола, поэтому
// некоторые ярлыки не созданы. Программа работает и без них."
inline constexpr const char kNoLinkFolderRussian[] =
    "Windows \xED\xE5 \xF1\xEE\xEE\xE1\xF9\xE0\xE5\xF2, \xE3\xE4\xE5 "
    "\xED\xE0\xF5\xEE\xE4\xE8\xF2\xF1\xFF \xEF\xE0\xEF\xEA\xE0 \xEC\xE5\xED\xFE "
    "\xAB\xCF\xF3\xF1\xEA\xBB \xE8\xEB\xE8 \xF0\xE0\xE1\xEE\xF7\xE5\xE3\xEE "
    "\xF1\xF2\xEE\xEB\xE0, \xEF\xEE\xFD\xF2\xEE\xEC\xF3 "
    "\xED\xE5\xEA\xEE\xF2\xEE\xF0\xFB\xE5 \xFF\xF0\xEB\xFB\xEA\xE8 \xED\xE5 "
    "\xF1\xEE\xE7\xE4\xE0\xED\xFB. \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 "
    "\xF0\xE0\xE1\xEE\xF2\xE0\xE5\xF2 \xE8 \xE1\xE5\xE7 \xED\xE8\xF5.";

// The completion phase's file list.  When the user chose another folder than
// the prepared one, the language modules come first so that the new folder
// receives them too.
std::string CompletionFileList(bool serverWindows, bool installDirChanged,
                               const std::string& languageFileList);

// Whether the default user's settings are carried over: on Vista and later
// only when the .DEFAULT copy is strictly newer than the user's own key
// (times as days since 1899, 0 for a missing key); on older Windows always.
bool ShouldCarryOverSettings(bool vistaOrLater, double defaultUserKeyTime, double userKeyTime);

// The "%1" of the completion message: name, version, a line break and the
// first line of the description.
std::wstring CompletionMessageArgument(const std::wstring& name, const std::wstring& version,
                                       const std::wstring& description);

// The "%2" of the incomplete-installation message: what is not installed,
// one per line, the uninstall entry first (by the module's text for it),
// then each missing file by its file name.
std::wstring NotInstalledList(bool entryFailed, const std::wstring& entryText,
                              const std::vector<std::wstring>& missingTargets);

// The targets of one file list that are not installed: those that failed,
// or every target when the list did not run at all (its language folder
// could not be made).  `installDir` ends in a backslash.
std::vector<std::string> ListTargetsMissing(const std::string& fileList, const std::string& installDir,
                                            const install::FileListResult& result);

// What the preparation's lists left missing in `preparedDir` and the
// completion phase's list does not install again: those files are still
// missing from the installation.  The completion list's targets are named
// in the prepared folder's spelling, so that another spelling of that
// folder in the wizard changes nothing.  When the user chose another
// folder, what preparation wrote stayed in the old one, which is not the
// installation: nothing of it counts.
std::vector<std::string> PreparedFilesStillMissing(const std::vector<std::string>& preparationMissing,
                                                   const std::string& preparedDir, bool installDirChanged,
                                                   const std::string& completionFileList);

// Lines joined with CR LF, without a trailing line break.
std::wstring JoinLines(const std::vector<std::wstring>& lines);

}  // namespace kelo::driver
