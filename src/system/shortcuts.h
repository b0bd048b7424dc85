// The shell operations around the Start menu, the desktop and the Startup
// folder.  COM must be initialised on the calling thread (single-threaded
// apartment) before CreateShortcut runs.
#pragma once

#include <optional>
#include <string>

namespace kelo::system {

// Saves a shell link at `linkFile` (a full path ending in ".lnk") to
// `target`, with the target's folder as working folder, the given
// description and arguments, show command SW_SHOW and the icon at
// `iconIndex` in the target itself.  True when the link file was saved;
// never shows anything.  The target and the arguments are in the system's
// code page; the link file's name and the description may hold text of any
// language, so they come as Unicode.
[[nodiscard]] bool CreateShortcut(const std::string& target, const std::wstring& linkFile,
                    const std::string& arguments, const std::wstring& description, int iconIndex);

// Deletes a folder with everything in it for good (not to the Recycle Bin),
// without a question or a progress dialog.  The folder may end in a
// backslash, and be named in any script.  False when it did not exist (then
// nothing is called) or the shell reported a failure.
[[nodiscard]] bool DeleteFolderTree(const std::wstring& folder);

// The target path that the shell link at `linkFile` stores, as it stands
// (nothing is resolved), in the system's code page; nothing when the file is
// no readable link or that code page cannot spell the target.
std::optional<std::string> ShortcutTarget(const std::wstring& linkFile);

}  // namespace kelo::system
