// Removing the running uninstaller and then, if nothing else is left in it,
// its folder.  A running program cannot delete its own file, so:
//
//  1. HandOverSelfRemoval copies uninstall.exe into the system's temporary
//     folder (%SystemRoot%\Temp, where nobody but an administrator may change
//     or replace what an administrator wrote there), opens the copy for
//     deletion on close, and starts it with the Finish arguments; the copy
//     inherits that handle and a handle to this process and no other (a
//     caller's pipe must close when this process ends), and runs in the
//     temporary folder, so that it holds nothing of the install folder.
//  2. FinishSelfRemoval, in the copy, waits for this process to end, deletes
//     the original and removes the folder when it is empty, then ends; as its
//     inherited handle closes, Windows deletes the copy.
//
// When no copy can be started (or the copy cannot delete the original), the
// original and its folder are scheduled for deletion at the next restart of
// Windows, the last resort.  The original is first renamed to a unique name
// in its folder, and that name is scheduled: a reinstall into the folder
// before the restart must keep its new uninstaller.
#pragma once

#include <cstdint>
#include <string>

namespace kelo::uninstaller {

// True when a copy took over; false when the deletion was only scheduled.
[[nodiscard]] bool HandOverSelfRemoval();

// Renames `file` to a unique name in its folder and schedules that name, and
// then the folder if it is empty by then, for deletion at the next restart.
// False, and the file kept under its name, when it cannot be renamed.
[[nodiscard]] bool ScheduleRemovalAtRestart(const std::wstring& file);

// The copy's part; returns its exit code (kRemoved or kIncomplete).  It does
// nothing when the handle is not one it can wait on.
int FinishSelfRemoval(uint32_t waitHandle, const std::wstring& originalPath);

}  // namespace kelo::uninstaller
