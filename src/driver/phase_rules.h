// The decisions of the preparation and completion phases, as pure functions
// over plain values.
#pragma once

#include "install/file_list_installer.h"

#include <string>
#include <vector>

namespace kelo::driver {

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
