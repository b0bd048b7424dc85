#include "driver/destination_check.h"

#include "driver/phase_rules.h"
#include "install/destination_rules.h"
#include "install/files_to_write.h"
#include "install/same_folder.h"
#include "platform/disk_space.h"
#include "product/product.h"

namespace kelo::driver {

ui::DestinationCheck CheckDestination(const std::string& folder, const std::string& preparedFolder,
                                      bool serverWindows) {
    using Verdict = ui::DestinationCheck::Verdict;
    const bool moved = !install::IsSameFolder(preparedFolder, folder);
    const std::string fileList = CompletionFileList(serverWindows, moved, product::kLanguageFileList);

    ui::DestinationCheck check;
    const install::PathRoom path = install::JudgePathRoom(folder, fileList);
    if (!path.fits) {
        check.verdict = Verdict::PathTooLong;
        check.longestFolder = path.longestFolder;
        return check;
    }

    const std::optional<platform::DiskSpace> space = platform::FreeSpaceAt(folder);
    if (!space) return check;
    const install::SpaceRoom room = install::JudgeSpaceRoom(install::FilesToWrite(fileList, folder),
                                                            space->clusterSize, space->freeBytes);
    if (!room.fits) {
        check.verdict = Verdict::TooLittleSpace;
        check.volume = space->volume;
        check.needed = room.needed;
        check.free = room.free;
    }
    return check;
}

}  // namespace kelo::driver
