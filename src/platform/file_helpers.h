// File system and clock helpers of the installer (Windows side).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelo::platform {

// Whether a folder, or a file that is no folder, exists at the path.
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

// Total size of the files below a folder in whole KiB (rounded down), the sum
// kept in 32 bits as the uninstall entry's EstimatedSize expects.  -1 for an
// empty path or a folder that does not exist.  Links and junctions are not
// followed, so a cycle of them cannot hang the walk; a folder that cannot be
// listed adds nothing.  `leaveOutBytes` are taken off before the rounding:
// files in the folder that are not the installation's (the backups that the
// completion keeps until it has succeeded).
int32_t FolderSizeKB(const std::string& folder, uint32_t leaveOutBytes = 0);

// Runs a file step (a move, a delete, an open) and, while it fails because
// another program has the file open for a moment (a virus scanner looks
// at each new file as soon as it is written), runs it again: four more
// times, half a second apart.  `step` returns false with the thread's last
// error set when it fails; that error is kept for the caller.
bool RetryWhileInUse(const std::function<bool()>& step);

// Today's local date as "YYYYMMDD".
std::string DateStamp();

}  // namespace kelo::platform
