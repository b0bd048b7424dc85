// What a destination folder must offer before anything is written into it:
// room in its path for the longest name that installing there writes, and
// room on its drive for the files that are not there already.
//
// Pure: names and sizes in, verdicts out.  The options step asks these before
// it accepts a folder, so that a folder that cannot work is refused while
// nothing has been written, instead of failing file after file later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelo::install {

// Windows' path limit: MAX_PATH (260) holds the terminating NUL, so a full
// path has at most 259 characters.  Paths are the system code page's bytes,
// as every ANSI call and its MAX_PATH buffer takes them; a double-byte
// character counts twice, which keeps every such buffer large enough.
inline constexpr std::size_t kLongestFullPath = 259;

// What a replaced file's backup adds to its name: "~" before it and the
// run's tag and ".undo" after it ("Kelo.exe" waits as
// "~Kelo.exe.0123abcd.undo").
inline constexpr std::size_t kBackupExtra = 15;

// The longest path, relative to the install folder, that installing
// `fileList` writes there: each item's target ("language\!codes.lng" for the
// locale table), the "~" copy that the new bytes go to while an existing
// file is replaced, and the backup ("~" + name + tag + ".undo") that the replaced
// file waits under until the run has succeeded, the longest of the three.
std::size_t LongestWrittenName(std::string_view fileList);

struct PathRoom {
    bool fits = true;
    // The longest folder path, as typed without its final backslash, that
    // leaves room for the longest name.
    std::size_t longestFolder = 0;
};

// `folder` ends in a backslash.
PathRoom JudgePathRoom(const std::string& folder, std::string_view fileList);

// One file that installing writes into the folder.
struct FileToWrite {
    uint64_t size = 0;  // the payload's bytes
};

// The room kept beyond the files themselves: the folders' own entries, the
// shortcuts and whatever else the completion writes beside the files.
inline constexpr uint64_t kSpaceMargin = 1024 * 1024;
// The cluster assumed when the volume does not say: larger than the default
// of every usual NTFS and FAT volume, so the estimate errs on the safe side.
inline constexpr uint64_t kAssumedCluster = 64 * 1024;

// The free space that installing `files` needs on a volume of `clusterSize`
// (0: unknown): every file, each rounded up to whole clusters, and the
// margin.  A file that replaces an installed one needs its full room too: the
// installed file is kept aside as the run's backup until the run has
// succeeded, so its room is not free while the new one is written.
uint64_t SpaceNeeded(std::span<const FileToWrite> files, uint64_t clusterSize);

struct SpaceRoom {
    bool fits = true;
    uint64_t needed = 0;
    uint64_t free = 0;
};

SpaceRoom JudgeSpaceRoom(std::span<const FileToWrite> files, uint64_t clusterSize, uint64_t freeBytes);

}  // namespace kelo::install
