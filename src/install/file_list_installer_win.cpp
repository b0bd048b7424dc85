#include "install/file_list_installer.h"

#include "platform/file_helpers.h"
#include "install/payload.h"
#include "install/resource_installer.h"

#include <windows.h>

namespace kelo::install {
namespace {

constexpr DWORD kTargetWaitStepMs = 128;
constexpr int kTargetWaitTries = 64;  // a missing target is reported after 65 steps

// Every written or kept file takes at least one step; one that never
// appears is reported by its file name, and false is returned.
bool WaitForTarget(const PayloadItem& item, InstallEvents& events) {
    for (int tries = 1;; ++tries) {
        ::Sleep(kTargetWaitStepMs);
        if (tries > kTargetWaitTries) {
            events.Failed({FileAction::Appear, item.name + "." + item.type, ERROR_FILE_NOT_FOUND});
            return false;
        }
        if (platform::FileExists(item.target)) return true;
    }
}

}  // namespace

bool InstallListItem(const std::string& itemText, const std::string& installDir, std::size_t done,
                     InstallEvents& events, const std::string& backup) {
    const PayloadItem item = ItemTarget(itemText, installDir);
    events.ItemStarted(item.target);
    const FileOutcome outcome = InstallResourceFile(item.name, item.type, item.target, true, events, backup);
    events.ItemDone(done);
    // A failure has been reported: waiting for a target that cannot appear
    // would only bring a second report.
    return outcome != FileOutcome::Failed && WaitForTarget(item, events);
}

FileListResult InstallFileList(const std::string& fileList, const std::string& installDir,
                               InstallEvents& events) {
    FileListResult result;
    const std::size_t count = CountItems(fileList);
    if (count == 0) return result;

    events.ListStarted(count);

    if (ListHasLanguageModules(fileList)) {
        const std::string folder = installDir + kLanguageFolder;
        // One level only: the callers have made the install folder.
        if (!platform::FolderExists(folder) && !::CreateDirectoryA(folder.c_str(), nullptr)) {
            events.Failed({FileAction::CreateFolder, folder, ::GetLastError()});
            return result;
        }
    }

    std::string rest = fileList;
    for (std::size_t k = 1; k <= count; ++k) {
        const std::string item = FrontItem(rest);
        if (!InstallListItem(item, installDir, k, events)) result.failedTargets.push_back(ItemTarget(item, installDir).target);
        DropFrontItem(rest);
    }
    events.ListEnded();
    result.ran = true;
    return result;
}

}  // namespace kelo::install
