#include "driver/completion.h"

#include "driver/message_boxes.h"
#include "driver/phase_rules.h"
#include "driver/setup_state.h"
#include "lang/lookup.h"
#include "system/shortcuts.h"
#include "system/uninstall_entry.h"

#include <shellapi.h>

namespace kelo::driver {
namespace {

// Folders compared as Windows compares names: C:\Kelo\ and c:\kelo\ are one.
bool SameFolder(std::string a, std::string b) {
    ::CharLowerBuffA(a.data(), static_cast<DWORD>(a.size()));
    ::CharLowerBuffA(b.data(), static_cast<DWORD>(b.size()));
    return a == b;
}

// Marks the program for the compatibility layer; skipped silently when the
// key cannot be opened.
void WriteCompatibilityEntry() {
    SetupState& s = Setup();
    s.Registry->SetRootKey(HKEY_LOCAL_MACHINE);
    if (s.Registry->OpenKey(kAppCompatLayersKey, true))
        s.Registry->WriteString(s.InstallDir + s.ProgramName + ".exe", kAppCompatLayer);
    s.Registry->CloseKey();
}

void ShowCompletionMessage() {
    const SetupState& s = Setup();
    std::string argument = CompletionMessageArgument(lang::GetText("progname"), s.Version,
                                                     lang::GetText("progdescr0"));
    ShowBox({lang::FormatText("installdone", {argument}), s.EnglishName, kInfoBoxFlags, true,
             s.LanguageLangId()});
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

void RunCompletion() {
    SetupState& s = Setup();
    if (!s.Proceed) {
        s.LanguageFile.reset();
        return;
    }
    s.Registry->CloseKey();
    system::RemoveAutostartShortcut();

    WriteCompatibilityEntry();
    s.InstallDirChanged = !SameFolder(s.PreviousInstallDir, s.InstallDir);
    s.FileList = CompletionFileList(s.IsServerWindows, s.InstallDirChanged, s.LanguageFileList);

    system::RegisterAndInstall(s.CreateDesktopShortcut);
    ShowCompletionMessage();

    if (s.RunProgramAfterInstall) RunInstalledProgram();
    if (s.InstallDirChanged) {
        // The uninstaller that the preparation phase put into the old folder
        // removes what is left there.
        std::string oldUninstaller = s.PreviousInstallDir + "uninstall.exe";
        ::ShellExecuteA(nullptr, "open", oldUninstaller.c_str(), "silentcurdir", "", SW_SHOWNORMAL);
    }
}

}  // namespace kelo::driver
