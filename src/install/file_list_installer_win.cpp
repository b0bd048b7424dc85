#include "install/file_list_installer.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "platform/file_helpers.h"
#include "install/install_texts.h"
#include "install/payload.h"
#include "install/resource_installer.h"
#include "lang/lookup.h"
#include "platform/text_codec.h"
#include "ui/progress_window.h"

#include <windows.h>

namespace kelo::install {
namespace {

constexpr DWORD kTargetWaitStepMs = 128;
constexpr int kTargetWaitTries = 64;  // a missing target is reported after 65 steps

std::wstring ListCaption() {
    const driver::SetupState& s = driver::Setup();
    if (s.LanguageIndex >= 0) return lang::GetText("filesinstall") + L"...";
    return BuiltInListCaption(s.RussianUI, s.DisplayName, platform::FromAnsi(s.EnglishName),
                              platform::FromAnsi(s.Version));
}

// Every written or kept file takes at least one step; one that never
// appears is reported by its file name, and false is returned.
bool WaitForTarget(const PayloadItem& item) {
    for (int tries = 1;; ++tries) {
        ::Sleep(kTargetWaitStepMs);
        if (tries > kTargetWaitTries) {
            const BilingualText message = CantInstallFile(platform::FromAnsi(item.name + "." + item.type));
            driver::ShowError(message.english, message.russian);
            return false;
        }
        if (platform::FileExists(item.target)) return true;
    }
}

}  // namespace

FileListResult InstallFileList() {
    driver::SetupState& s = driver::Setup();
    FileListResult result;
    const std::size_t count = CountItems(s.FileList);
    if (count == 0) return result;

    ui::ProgressWindow& progress = ui::Progress();
    progress.Show(ListCaption(), L"");
    progress.SetPosition(0);
    progress.SetMax(static_cast<int>(count));

    if (ListHasLanguageModules(s.FileList)) {
        const std::string folder = s.InstallDir + kLanguageFolder;
        // One level only: the callers have made the install folder.
        if (!platform::FolderExists(folder) && !::CreateDirectoryA(folder.c_str(), nullptr)) {
            const BilingualText message = CantCreateFolder(platform::FromAnsi(folder));
            driver::ShowError(message.english, message.russian);
            return result;
        }
    }

    for (std::size_t k = 1; k <= count; ++k) {
        const PayloadItem item = ItemTarget(FrontItem(s.FileList), s.InstallDir);
        progress.SetText(platform::FromAnsi(item.target));
        const FileOutcome outcome = InstallResourceFile(item.name, item.type, item.target, true);
        progress.SetPosition(static_cast<int>(k));
        // A failure has had its box: waiting for a target that cannot appear
        // would only bring a second one.
        if (outcome == FileOutcome::Failed || !WaitForTarget(item))
            result.failedTargets.push_back(item.target);
        DropFrontItem(s.FileList);
    }
    progress.Hide();
    result.ran = true;
    return result;
}

}  // namespace kelo::install
