#include "install/file_list_installer.h"

#include "platform/file_helpers.h"
#include "install/install_texts.h"
#include "install/payload.h"
#include "install/resource_installer.h"
#include "platform/text_codec.h"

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
            events.Failed(CantInstallFile(platform::FromAnsi(item.name + "." + item.type)));
            return false;
        }
        if (platform::FileExists(item.target)) return true;
    }
}

}  // namespace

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
            events.Failed(CantCreateFolder(platform::FromAnsi(folder)));
            return result;
        }
    }

    std::string rest = fileList;
    for (std::size_t k = 1; k <= count; ++k) {
        const PayloadItem item = ItemTarget(FrontItem(rest), installDir);
        events.ItemStarted(item.target);
        const FileOutcome outcome = InstallResourceFile(item.name, item.type, item.target, true, events);
        events.ItemDone(k);
        // A failure has been reported: waiting for a target that cannot
        // appear would only bring a second report.
        if (outcome == FileOutcome::Failed || !WaitForTarget(item, events))
            result.failedTargets.push_back(item.target);
        DropFrontItem(rest);
    }
    events.ListEnded();
    result.ran = true;
    return result;
}

}  // namespace kelo::install
