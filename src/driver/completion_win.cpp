#include "driver/completion.h"

#include "driver/message_boxes.h"
#include "driver/phase_rules.h"
#include "product/product.h"
#include "driver/setup_state.h"
#include "install/same_folder.h"
#include "lang/lookup.h"
#include "platform/text_codec.h"
#include "system/shortcuts.h"
#include "system/uninstall_entry.h"

#include <shellapi.h>

namespace kelo::driver {
namespace {

// The completion message's box with the error icon: the installation is
// not usable as it is.
constexpr UINT kIncompleteBoxFlags = MB_OK | MB_ICONHAND | MB_TASKMODAL | MB_TOPMOST;  // 0x42010

// Marks the program for the compatibility layer; skipped silently when the
// key cannot be opened.
void WriteCompatibilityEntry() {
    SetupState& s = Setup();
    s.Registry->SetRootKey(HKEY_LOCAL_MACHINE);
    if (s.Registry->OpenKey(product::kAppCompatLayersKey, true))
        s.Registry->WriteString(s.InstallDir + s.ProgramName + ".exe", product::kAppCompatLayer);
    s.Registry->CloseKey();
}

void ShowCompletionMessage() {
    const SetupState& s = Setup();
    const std::wstring argument = CompletionMessageArgument(
        lang::GetText("progname"), platform::FromAnsi(s.Version), lang::GetText("progdescr0"));
    ShowBox({lang::FormatText("installdone", {argument}), platform::FromAnsi(s.EnglishName),
             kInfoBoxFlags, true, s.LanguageLangId()});
}

// Each file that failed has had its own box; this one says that the
// installation as a whole is not usable and names what is missing.
void ShowIncompleteMessage(const system::RegistrationOutcome& outcome) {
    const SetupState& s = Setup();
    const std::wstring product = lang::GetText("progname") + L" " + platform::FromAnsi(s.Version);
    std::vector<std::wstring> missingFiles;
    for (const std::string& target : outcome.missingFiles) missingFiles.push_back(platform::FromAnsi(target));
    const std::wstring missing =
        NotInstalledList(outcome.entryFailed, lang::GetText("programlistentry"), missingFiles);
    ShowBox({lang::FormatTextBlock("installincomplete", {product, missing}),
             platform::FromAnsi(s.EnglishName), kIncompleteBoxFlags, true, s.LanguageLangId()});
}

// The program works without its shortcuts: the user is told which are
// missing, and the installation counts as complete.
void ShowShortcutWarning(const std::vector<std::wstring>& linkFiles) {
    ShowLocalizedWarning(lang::FormatTextBlock("shortcutsfailed", {JoinLines(linkFiles)}));
}

// Windows named no full path for the Start-menu or desktop folder, so the
// links there were left out: told once, since the program works without them.
void ShowNoLinkFolderWarning() {
    if (Setup().LanguageIndex >= 0) {
        ShowLocalizedWarning(lang::GetText("nolinkfolder"));
        return;
    }
    ShowWarning(kNoLinkFolderEnglish, kNoLinkFolderRussian);
}

// The uninstaller that the preparation phase put into the old folder
// removes what is left there.  It runs in that folder: told "silentcurdir",
// it may act on its current folder, which must never be the new one.
void StartOldUninstaller() {
    const SetupState& s = Setup();
    const std::string oldUninstaller = s.PreviousInstallDir + "uninstall.exe";
    ::ShellExecuteA(nullptr, "open", oldUninstaller.c_str(), "silentcurdir",
                    s.PreviousInstallDir.c_str(), SW_SHOWNORMAL);
}

}  // namespace

void RunInstalledProgram() {
    const SetupState& s = Setup();
    ::SetCurrentDirectoryA(s.InstallDir.c_str());
    // The full path, not the bare name: an elevated installer must not fall
    // back to a program of that name found along the search path.
    std::string program = s.InstallDir + s.ProgramName + ".exe";
    ::ShellExecuteA(nullptr, "open", program.c_str(), "", s.InstallDir.c_str(), SW_SHOWNORMAL);
}

bool RunCompletion() {
    SetupState& s = Setup();
    if (!s.Proceed) {
        s.LanguageFile.reset();
        return true;
    }
    s.Registry->CloseKey();
    system::RemoveAutostartShortcut();

    WriteCompatibilityEntry();
    // Another folder only when Windows resolves the two to different
    // folders: a short name, a "." or another case names the prepared one.
    s.InstallDirChanged = !install::IsSameFolder(s.PreviousInstallDir, s.InstallDir);
    s.FileList = CompletionFileList(s.IsServerWindows, s.InstallDirChanged, s.LanguageFileList);

    const system::RegistrationOutcome outcome =
        system::RegisterAndInstall(s.CreateDesktopShortcut, s.InstallDirChanged);
    if (!outcome.Complete()) {
        ShowIncompleteMessage(outcome);
        return false;
    }
    if (outcome.linksSkipped) ShowNoLinkFolderWarning();
    if (!outcome.failedShortcuts.empty()) ShowShortcutWarning(outcome.failedShortcuts);
    ShowCompletionMessage();

    if (s.RunProgramAfterInstall) RunInstalledProgram();
    if (s.InstallDirChanged) StartOldUninstaller();
    return true;
}

}  // namespace kelo::driver
