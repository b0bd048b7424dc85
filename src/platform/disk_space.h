// The free space where a folder is to be made (Windows side).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelo::platform {

struct DiskSpace {
    uint64_t freeBytes = 0;    // free to this user (disk quotas count)
    uint64_t clusterSize = 0;  // 0 when the volume does not say
    std::string volume;        // "D:\" or "\\server\share\", as the user knows the drive
};

// The space on the volume that holds `folder` (ending in a backslash), read
// on its nearest folder that exists, since the folder itself may not exist
// yet; nothing when no part of the path exists or Windows cannot tell.
std::optional<DiskSpace> FreeSpaceAt(const std::string& folder);

}  // namespace kelo::platform
