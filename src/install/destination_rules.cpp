#include "install/destination_rules.h"

#include "install/payload.h"

#include <algorithm>

namespace kelo::install {
namespace {

uint64_t WholeClusters(uint64_t size, uint64_t cluster) {
    return (size + cluster - 1) / cluster * cluster;
}

}  // namespace

std::size_t LongestWrittenName(std::string_view fileList) {
    std::size_t longest = 0;
    std::string rest(fileList);
    for (std::size_t n = CountItems(rest); n > 0; --n) {
        // The target relative to the folder; its backup, the longest name
        // written for it, adds "~" before the file's own name and the
        // run's tag and ".undo" after it.
        const std::string relative = ItemTarget(FrontItem(rest), "").target;
        longest = std::max(longest, relative.size() + kBackupExtra);
        DropFrontItem(rest);
    }
    return longest;
}

PathRoom JudgePathRoom(const std::string& folder, std::string_view fileList) {
    const std::size_t name = LongestWrittenName(fileList);
    PathRoom room;
    // The folder's final backslash is part of every full path.
    room.longestFolder = name < kLongestFullPath ? kLongestFullPath - name - 1 : 0;
    room.fits = folder.size() + name <= kLongestFullPath;
    return room;
}

uint64_t SpaceNeeded(std::span<const FileToWrite> files, uint64_t clusterSize) {
    const uint64_t cluster = clusterSize ? clusterSize : kAssumedCluster;
    uint64_t needed = kSpaceMargin;
    for (const FileToWrite& f : files) needed += WholeClusters(f.size, cluster);
    return needed;
}

SpaceRoom JudgeSpaceRoom(std::span<const FileToWrite> files, uint64_t clusterSize, uint64_t freeBytes) {
    SpaceRoom room;
    room.needed = SpaceNeeded(files, clusterSize);
    room.free = freeBytes;
    room.fits = freeBytes >= room.needed;
    return room;
}

}  // namespace kelo::install
