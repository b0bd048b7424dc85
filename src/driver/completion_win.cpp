#include "driver/completion.h"

#include "driver/phase_rules.h"
#include "driver/rollback_texts.h"
#include "install/file_list_installer.h"
#include "install/folder_security.h"
#include "install/same_folder.h"
#include "platform/file_helpers.h"
#include "platform/text_codec.h"
#include "product/builtin_texts.h"
#include "product/product.h"
#include "platform/registry.h"
#include "system/held_files.h"
#include "system/superseded_entry.h"
#include "system/undo.h"
#include "system/uninstall_entry.h"
#include "ui/install_texts.h"
#include "ui/message_boxes.h"

#include <shellapi.h>

#include <tuple>

namespace kelo::driver {
namespace {

// Whether an installation was there before this run: registered (its
// uninstall entry names a folder, or is there but would not read), or its
// program found in the prepared folder or the chosen one.  Files that
// preparation wrote (the language modules, the uninstaller) make none.
bool InstallationBefore(const system::SystemFolders& folders, const std::string& chosenDir) {
    const std::string program = std::string(product::kProgramName) + ".exe";
    return folders.installationRegistered || platform::FileExists(folders.installDir + program) ||
           platform::FileExists(chosenDir + program);
}

// The completion message's box with the error icon: the installation is
// not usable as it is.
constexpr UINT kIncompleteBoxFlags = MB_OK | MB_ICONHAND | MB_TASKMODAL | MB_TOPMOST;
static_assert(kIncompleteBoxFlags == 0x42010);
// Files held by other programs: try again, or stop.
constexpr UINT kHeldFilesBoxFlags = MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST;
static_assert(kHeldFilesBoxFlags == 0x42035);

// Before the first change, every file that the plan replaces must be free:
// a file held by another program would otherwise fail half way and undo
// the run.  While some are held, the user is told which, and by which
// programs where Windows can tell, and may close them and retry, or
// cancel.  True once none is held; false on Cancel.  A file taken between
// this check and its step still fails that step, and the run is undone.
bool WaitUntilFilesAreFree(const system::RegistrationPlan& plan, const lang::Language& language) {
    const std::vector<std::string> files = system::FilesToCheckBeforeChanges(plan);
    for (;;) {
        const std::vector<system::HeldFile> held = system::FindHeldFiles(files);
        if (held.empty()) return true;
        const std::vector<std::wstring> args{language.Text("progname"),
                                             system::HeldFilesList(held, platform::FromAnsi(plan.installDir))};
        if (ShowRollbackText(product::TextId::FilesHeld, args, kHeldFilesBoxFlags, language) != IDRETRY)
            return false;
    }
}

// What the entry, the links and the file list are made of: the product and
// folders, the user's choices and the module's texts.
system::RegistrationInputs RegistrationInputsFor(const probes::Environment& env,
                                                 const system::SystemFolders& folders,
                                                 const ui::WizardChoices& choices,
                                                 bool installDirChanged, const lang::Language& language) {
    system::RegistrationInputs in =
        ProductRegistrationInputs(env, folders, choices.installDir, choices.createDesktopShortcut);
    in.installDirChanged = installDirChanged;
    in.previousInstallation = InstallationBefore(folders, choices.installDir);
    // In the prepared folder it is preparation's, which a Cancel leaves too.
    in.installDirMade = installDirChanged && choices.installDirMade;
    // One that the wizard made is safe from its making; Program Files
    // protects what is below it.
    in.secureInstallDir = !in.installDirMade && !install::IsInProgramFiles(choices.installDir, folders.programFilesDir);
    in.preparedFolder = folders.installDir;
    in.fileList = CompletionFileList(env.isServerWindows, installDirChanged, product::kLanguageFileList);
    in.nameText = language.Text("progname");
    in.descriptionText = language.TextBlock("progdescr0", false);
    in.uninstallText = language.Text("uninstall");
    return in;
}

void ShowCompletionMessage(const lang::Language& language) {
    const std::wstring argument = CompletionMessageArgument(
        language.Text("progname"), platform::FromAnsi(product::kVersion), language.Text("progdescr0"));
    ui::ShowBox({language.Format("installdone", {argument}), platform::FromAnsi(product::kProgramName),
                 ui::kInfoBoxFlags, true, language.LangId()});
}

// The file or value that failed has had its own box where it had one; this
// one says that the installation was undone, and what was kept.
void ShowRolledBackMessage(const system::RegistrationOutcome& outcome, const lang::Language& language) {
    // A folder has no box of its own when it fails: it gets one here, as
    // preparation gives it, before the words on what was kept.
    if (outcome.folderFailed)
        ui::ShowError(ui::VoiceOf(language), ui::CantCreateFolder(platform::FromAnsi(outcome.failed)));
    ShowRollbackText(RolledBackText(outcome.previousKept, outcome.undoIncomplete),
                     {language.Text("progname"), platform::FromAnsi(outcome.failed)}, kIncompleteBoxFlags,
                     language);
}

// Windows named no full path for the Start-menu or desktop folder, so the
// links there were left out: told once, since the program works without them.
void ShowNoLinkFolderWarning(const lang::Language& language) {
    if (language.Selected()) {
        ui::ShowLocalizedWarning(ui::VoiceOf(language), language.Text("nolinkfolder"));
        return;
    }
    ui::ShowWarning(ui::VoiceOf(language), product::BuiltInText(product::TextId::NoLinkFolder));
}

}  // namespace

void StartOldUninstaller(const std::string& previousInstallDir) {
    const std::string oldUninstaller = previousInstallDir + product::kUninstallerFile;
    ::ShellExecuteA(nullptr, "open", oldUninstaller.c_str(), "silentcurdir",
                    previousInstallDir.c_str(), SW_SHOWNORMAL);
}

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
    in.startupDir = folders.startupDir;
    in.startupUnreadable = folders.startupUnreadable;
    in.userProgramsUnreadable = folders.userProgramsUnreadable;
    in.createDesktopShortcut = createDesktopShortcut;
    in.dateStamp = platform::DateStamp();
    return in;
}

int ShowRollbackText(product::TextId text, const std::vector<std::wstring>& args, UINT flags,
                     const lang::Language& language) {
    const char* key = product::BuiltInEntryOf(text).moduleKey;
    const std::wstring localized = *key ? language.FormatBlock(key, args) : std::wstring();
    if (!localized.empty())
        return ui::ShowBox({localized, platform::FromAnsi(product::kProgramName), flags, true, language.LangId()});
    // As every built-in box: in Russian with the Russian caption and language.
    return ui::ShowBuiltInBox(ui::VoiceOf(language), product::BuiltInText(text, args), flags);
}

void RunInstalledProgram(const std::string& installDir) {
    ::SetCurrentDirectoryA(installDir.c_str());
    // The full path, not the bare name: an elevated installer must not fall
    // back to a program of that name found along the search path.
    const std::string program = installDir + product::kProgramName + ".exe";
    ::ShellExecuteA(nullptr, "open", program.c_str(), "", installDir.c_str(), SW_SHOWNORMAL);
}

bool RunCompletion(const probes::Environment& env, const Prepared& prepared,
                   const ui::WizardChoices& choices, install::InstallEvents& events) {
    if (!choices.proceed) return true;
    const system::SystemFolders& folders = prepared.folders;
    const lang::Language& language = prepared.language;
    const REGSAM access = platform::AccessFor(env.is64BitWindows);
    const std::string& previousInstallDir = folders.installDir;
    // Another folder only when Windows resolves the two to different
    // folders: a short name, a "." or another case names the prepared one.
    const bool installDirChanged = !install::IsSameFolder(previousInstallDir, choices.installDir);
    const system::RegistrationInputs in =
        RegistrationInputsFor(env, folders, choices, installDirChanged, language);
    const system::RegistrationPlan plan = system::PlanRegistration(in);
    // Nothing has changed yet: a Cancel here leaves what the wizard's
    // Cancel leaves (a folder that the wizard made for this run goes while
    // it is empty).
    if (!WaitUntilFilesAreFree(plan, language)) {
        if (installDirChanged && choices.installDirMade) ::RemoveDirectoryA(choices.installDir.c_str());
        return false;
    }

    // A language module that preparation could not write, and that this list
    // does not write again, would leave the installation without it: nothing
    // is begun then, as when a program file fails before any other change.
    const std::vector<std::string> preparedMissing = PreparedFilesStillMissing(
        prepared.missingFiles, previousInstallDir, installDirChanged, in.fileList);
    if (!preparedMissing.empty()) {
        ShowRollbackText(RolledBackText(in.previousInstallation, false),
                         {language.Text("progname"), platform::FromAnsi(preparedMissing.front())},
                         kIncompleteBoxFlags, language);
        return false;
    }
    const system::FileSteps files{
        [&](std::size_t count) { events.ListStarted(count); },
        [&] { events.ListEnded(); },
        [&](std::size_t index, const std::string& backup) {
            return install::InstallListItem(plan.fileItems[index], in.installDir, index + 1, events, backup);
        }};
    // Told when it happens: before any program file is installed.
    const auto startupFailed = [&] {
        ui::ShowWarning(ui::VoiceOf(language), product::BuiltInText(product::TextId::StartupFailed));
    };
    const system::RegistrationOutcome outcome = system::ApplyRegistration(plan, access, files, startupFailed);
    if (!outcome.Complete()) {
        ShowRolledBackMessage(outcome, language);
        return false;
    }
    // The native entry now names the installation: an older version's
    // 32-bit entry for the prepared folder would list it a second time.
    system::RemoveSupersededWow32Entry(access, folders.uninstallKeyPath, product::kProgramName,
                                       previousInstallDir);
    // In the same folder nothing is left to do; a move keeps its journal
    // until the old folder's uninstaller starts, so that a run cut off
    // before has the old folder removed by the next start.
    if (!installDirChanged) std::ignore = system::CloseCommittedRun(access);
    if (outcome.linksSkipped) ShowNoLinkFolderWarning(language);
    if (outcome.userGroupsUnreadable)
        ui::ShowWarning(ui::VoiceOf(language), product::BuiltInText(product::TextId::UserGroupsUnreadable));
    if (!outcome.failedShortcuts.empty())
        ui::ShowLocalizedWarning(ui::VoiceOf(language),
                                 language.FormatBlock("shortcutsfailed", {JoinLines(outcome.failedShortcuts)}));
    ShowCompletionMessage(language);

    if (choices.runProgramAfterInstall) RunInstalledProgram(choices.installDir);
    // The old uninstaller does nothing while a journal is there: it goes
    // first, and when it cannot, the next start finishes the move.
    if (installDirChanged && system::CloseCommittedRun(access)) StartOldUninstaller(previousInstallDir);
    return true;
}

}  // namespace kelo::driver
