/*
 * Judges a proposed install folder in a fixed order: the path must leave room for the longest
 * target of the file list, the way to it must be one that only administrators can change, and then
 * its drive must hold the files not already there. The first check that fails fills in its verdict
 * and details and returns at once, so later checks never run on a refused folder. MakeDestination
 * makes the accepted folder and reports whether it made the destination itself.
 */
#include "driver/destination_check.h"

#include "driver/phase_rules.h"
#include "install/destination_rules.h"
#include "install/files_to_write.h"
#include "install/folder_security.h"
#include "install/same_folder.h"
#include "platform/disk_space.h"
#include "product/product.h"

namespace kelo::driver {

ui::DestinationCheck CheckDestination(const std::string& folder, const std::string& preparedFolder,
                                      const std::string& defaultFolder, bool serverWindows) {
    using Verdict = ui::DestinationCheck::Verdict;
    // Decides whether the language modules join the list, so both the path check and the space
    // check count them for a folder other than the prepared one.
    const bool moved = !install::IsSameFolder(preparedFolder, folder);
    const std::string fileList = CompletionFileList(serverWindows, moved, product::kLanguageFileList);

    ui::DestinationCheck check;
    const install::PathRoom path = install::JudgePathRoom(folder, fileList);
    if (!path.fits) {
        check.verdict = Verdict::PathTooLong;
        check.longestFolder = path.longestFolder;
        return check;
    }

    // Programs are started from the folder with administrator rights: no
    // one else may be able to swap it or a folder on the way to it.
    const install::PathVerdict way = install::JudgeInstallPath(folder);
    // Every kind of verdict returns here except Safe, which falls through to the space check.
    switch (way.kind) {
        case install::PathVerdict::Kind::Safe: break;
        case install::PathVerdict::Kind::Swappable:
            check.verdict = Verdict::OpenToUsers;
            check.openFolder = way.folder;
            check.defaultFolder = defaultFolder;
            return check;
        case install::PathVerdict::Kind::NoPermissions:
            check.verdict = Verdict::NoPermissions;
            check.defaultFolder = defaultFolder;
            return check;
    }

    const std::optional<platform::DiskSpace> space = platform::FreeSpaceAt(folder);
    // Free space unknown: the check is returned as filled so far, judged on the path alone.
    if (!space) return check;
    // Only the files still to be written count, weighed in whole clusters of that drive against
    // its free bytes.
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

bool MakeDestination(const std::string& folder, const std::string& programFilesDir, bool& made) {
    std::vector<std::string> folders;
    const bool ok = install::MakeFoldersSafely(folder, programFilesDir, folders);
    // Both sides are resolved to full paths, so another spelling of the destination still counts
    // as made by this call; an empty list, or a last folder that is only a parent, gives false.
    made = !folders.empty() && install::ResolveFolder(folders.back()).full == install::ResolveFolder(folder).full;
    return ok;
}

}  // namespace kelo::driver
