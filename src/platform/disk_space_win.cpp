#include "platform/disk_space.h"

#include "platform/file_helpers.h"
#include "platform/path_helpers.h"

#include <windows.h>

namespace kelo::platform {
namespace {

// The folder itself, or the nearest parent that exists ("C:\", or
// "\\server\share\" at the top); nothing when none does.
std::optional<std::string> NearestExistingFolder(std::string folder) {
    while (!FolderExists(folder)) {
        // The backslash before the last name; the final one is not looked at.
        const std::size_t slash = folder.size() >= 2 ? LastBackslash(folder, folder.size() - 1)
                                                     : std::string::npos;
        // "\\" alone is no folder: a share that does not answer ends the walk.
        if (slash == std::string::npos || slash < 2) return std::nullopt;
        folder.resize(slash + 1);
    }
    return folder;
}

}  // namespace

std::optional<DiskSpace> FreeSpaceAt(const std::string& folder) {
    const std::optional<std::string> existing = NearestExistingFolder(folder);
    if (!existing) return std::nullopt;
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!::GetDiskFreeSpaceExA(existing->c_str(), &available, &total, &totalFree)) return std::nullopt;

    DiskSpace space;
    space.freeBytes = available.QuadPart;
    char volume[MAX_PATH + 1] = "";
    if (::GetVolumePathNameA(existing->c_str(), volume, MAX_PATH + 1) && volume[0])
        space.volume = volume;
    else
        space.volume = *existing;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (::GetDiskFreeSpaceA(space.volume.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                            &totalClusters))
        space.clusterSize = uint64_t{sectorsPerCluster} * bytesPerSector;
    return space;
}

}  // namespace kelo::platform
