#include "driver/completion.h"

#include "driver/phase_rules.h"
#include "install/file_list_installer.h"
#include "install/folder_security.h"
#include "install/install_texts.h"
#include "install/same_folder.h"
#include "platform/file_helpers.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "product/product.h"
#include "system/registry.h"
#include "system/shortcuts.h"
#include "system/superseded_entry.h"
#include "system/uninstall_entry.h"
#include "ui/message_boxes.h"

#include <shellapi.h>

namespace kelo::driver {
namespace {

// The completion message's box with the error icon: the installation is
// not usable as it is.
constexpr UINT kIncompleteBoxFlags = MB_OK | MB_ICONHAND | MB_TASKMODAL | MB_TOPMOST;  // 0x42010

// Marks the program for the compatibility layer; skipped silently when the
// key cannot be opened, while a write that the open key refuses ends the run.
void WriteCompatibilityEntry(REGSAM access, const std::string& installDir) {
    auto layers = system::RegistryKey::Create(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, access);
    if (!layers) return;
    const std::string program = installDir + product::kProgramName + ".exe";
    if (!layers->WriteString(program, product::kAppCompatLayer))
        throw SetupError("Failed to set data for '" + program + "'");
}

// What the entry, the links and the file list are made of: the product and
// folders, the user's choices and the module's texts.
system::RegistrationInputs RegistrationInputsFor(const probes::Environment& env,
                                                 const system::SystemFolders& folders,
                                                 const ui::WizardChoices& choices,
                                                 bool installDirChanged, lang::Language& language) {
    system::RegistrationInputs in =
        ProductRegistrationInputs(env, folders, choices.installDir, choices.createDesktopShortcut);
    in.installDirChanged = installDirChanged;
    in.fileList = CompletionFileList(env.isServerWindows, installDirChanged, product::kLanguageFileList);
    in.nameText = language.Text("progname");
    in.descriptionText = language.TextBlock("progdescr0", false);
    in.uninstallText = language.Text("uninstall");
    return in;
}

void ShowCompletionMessage(lang::Language& language) {
    const std::wstring argument = CompletionMessageArgument(
        language.Text("progname"), platform::FromAnsi(product::kVersion), language.Text("progdescr0"));
    ui::ShowBox({language.Format("installdone", {argument}), platform::FromAnsi(product::kProgramName),
                 ui::kInfoBoxFlags, true, language.LangId()});
}

// Each file that failed has had its own box; this one says that the
// installation as a whole is not usable and names what is missing.
void ShowIncompleteMessage(const system::RegistrationOutcome& outcome, lang::Language& language) {
    const std::wstring nameAndVersion =
        language.Text("progname") + L" " + platform::FromAnsi(product::kVersion);
    std::vector<std::wstring> missingFiles;
    for (const std::string& target : outcome.missingFiles) missingFiles.push_back(platform::FromAnsi(target));
    const std::wstring missing =
        NotInstalledList(outcome.entryFailed, language.Text("programlistentry"), missingFiles);
    ui::ShowBox({language.FormatBlock("installincomplete", {nameAndVersion, missing}),
                 platform::FromAnsi(product::kProgramName), kIncompleteBoxFlags, true, language.LangId()});
}

// Windows named no full path for the Start-menu or desktop folder, so the
// links there were left out: told once, since the program works without them.
void ShowNoLinkFolderWarning(lang::Language& language) {
    if (language.Selected()) {
        ui::ShowLocalizedWarning(ui::VoiceOf(language), language.Text("nolinkfolder"));
        return;
    }
    ui::ShowWarning(ui::VoiceOf(language), kNoLinkFolderEnglish, kNoLinkFolderRussian);
}

// The uninstaller that the preparation phase put into the old folder
// removes what is left there.  It runs in that folder: told "silentcurdir",
// it may act on its current folder, which must never be the new one.
void StartOldUninstaller(const std::string& previousInstallDir) {
    const std::string oldUninstaller = previousInstallDir + product::kUninstallerFile;
    ::ShellExecuteA(nullptr, "open", oldUninstaller.c_str(), "silentcurdir",
                    previousInstallDir.c_str(), SW_SHOWNORMAL);
}

}  // namespace

system::RegistrationInputs ProductRegistrationInputs(const probes::Environment& env,
                                                     const system::SystemFolders& folders,
                                                     const std::string& installDir,
                                                     bool createDesktopShortcut) {
    system::RegistrationInputs in;
    in.programName = product::kProgramName;
    in.installDir = installDir;
    in.version = product::kVersion;
    in.versionMajor = product::kVersionMajor;
    in.versionMinor = product::kVersionMinor;
    in.russianUI = env.russianUI;
    in.makerHomePage = product::kMakerHomePage;
    in.uninstallKeyPath = folders.uninstallKeyPath;
    in.startMenuDir = folders.startMenuDir;
    in.commonDesktopDir = folders.commonDesktopDir;
    in.userStartMenuDirLatin = folders.userStartMenuDirLatin;
    in.userStartMenuDirDisplay = folders.userStartMenuDirDisplay;
    in.createDesktopShortcut = createDesktopShortcut;
    in.dateStamp = platform::DateStamp();
    return in;
}

void RunInstalledProgram(const std::string& installDir) {
    ::SetCurrentDirectoryA(installDir.c_str());
    // The full path, not the bare name: an elevated installer must not fall
    // back to a program of that name found along the search path.
    const std::string program = installDir + product::kProgramName + ".exe";
    ::ShellExecuteA(nullptr, "open", program.c_str(), "", installDir.c_str(), SW_SHOWNORMAL);
}

bool RunCompletion(const probes::Environment& env, const Prepared& prepared,
                   const ui::WizardChoices& choices, lang::Language& language,
                   install::InstallEvents& events) {
    const system::SystemFolders& folders = prepared.folders;
    if (!choices.proceed) {
        language.Release();
        return true;
    }
    if (!system::RemoveAutostartShortcut(folders.startupDir)) {
        ui::ShowWarning(ui::VoiceOf(language), "Can't handle Startup System!",
                        // "Нет доступа к системе автозапуска!"
                        "\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA "
                        "\xF1\xE8\xF1\xF2\xE5\xEC\xE5 \xE0\xE2\xF2\xEE\xE7\xE0\xEF\xF3\xF1\xEA\xE0!");
    }

    const REGSAM access = system::AccessFor(env.is64BitWindows);
    const std::string& previousInstallDir = folders.installDir;
    // Another folder only when Windows resolves the two to different
    // folders: a short name, a "." or another case names the prepared one.
    const bool installDirChanged = !install::IsSameFolder(previousInstallDir, choices.installDir);
    // Another folder than the prepared one, which the wizard made or found,
    // is secured as preparation secures its own, before anything is
    // written into it.
    if (installDirChanged &&
        !install::SecureInstallFolder(choices.installDir, folders.programFilesDir, choices.installDirCreated)) {
        const install::BilingualText message =
            install::CantProtectFolder(platform::FromAnsi(choices.installDir));
        ui::ShowError(ui::VoiceOf(language), message.english, message.russian);
        return false;
    }
    WriteCompatibilityEntry(access, choices.installDir);

    const system::RegistrationInputs in =
        RegistrationInputsFor(env, folders, choices, installDirChanged, language);
    system::RegistrationOutcome outcome =
        system::ApplyRegistration(system::PlanRegistration(in), access, [&] {
            return install::InstallFileList(in.fileList, in.installDir, events);
        });
    // A language module or the uninstaller that preparation could not write
    // is missing as a program file would be; it comes first, as it did.
    std::vector<std::string> missing = PreparedFilesStillMissing(
        prepared.missingFiles, previousInstallDir, installDirChanged, in.fileList);
    missing.insert(missing.end(), outcome.missingFiles.begin(), outcome.missingFiles.end());
    outcome.missingFiles = std::move(missing);
    if (!outcome.Complete()) {
        ShowIncompleteMessage(outcome, language);
        return false;
    }
    // The native entry now names the installation: an older version's
    // 32-bit entry for the prepared folder would list it a second time.
    system::RemoveSupersededWow32Entry(access, folders.uninstallKeyPath, product::kProgramName,
                                       previousInstallDir);
    if (outcome.linksSkipped) ShowNoLinkFolderWarning(language);
    if (!outcome.failedShortcuts.empty())
        ui::ShowLocalizedWarning(ui::VoiceOf(language),
                                 language.FormatBlock("shortcutsfailed", {JoinLines(outcome.failedShortcuts)}));
    ShowCompletionMessage(language);

    if (choices.runProgramAfterInstall) RunInstalledProgram(choices.installDir);
    if (installDirChanged) StartOldUninstaller(previousInstallDir);
    return true;
}

}  // namespace kelo::driver
