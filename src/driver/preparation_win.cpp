#include "driver/preparation.h"

#include "driver/completion.h"
#include "driver/phase_rules.h"
#include "install/file_list_installer.h"
#include "install/folder_security.h"
#include "platform/file_helpers.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "product/builtin_texts.h"
#include "product/product.h"
#include "system/product_key.h"
#include "platform/registry.h"
#include "system/running_application.h"
#include "system/settings_migration.h"
#include "system/undo.h"
#include "ui/install_texts.h"
#include "ui/message_boxes.h"

#include <optional>
#include <string>
#include <tuple>

namespace kelo::driver {
namespace {

// "LangFile": the module file the user chose in the application.
constexpr char kLangFileValue[] = "LangFile";

// A run that was cut off is undone before anything else is written (the
// folders that are read next may name what it had begun).  Nothing when the
// run must stop (the user has been told): its journal cannot be read, or
// something of it could not be undone; the journal then stays, and so does
// everything it names, for a later start.  Otherwise whether a run was
// undone, which is told once the language speaks.  A move that had
// committed leaves its old folder in `moveToFinish`.
std::optional<bool> UndoInterruptedRun(REGSAM access, const lang::Language& language, std::string& moveToFinish) {
    const system::Recovered recovered = system::RecoverInterruptedRun(access);
    const system::Recovery recovery = recovered.outcome;
    // No module is loaded yet: the name as the built-in texts spell it.
    const std::vector<std::wstring> args{language.RussianUI() ? language.DisplayName()
                                                              : platform::FromAnsi(product::kProgramName)};
    switch (recovery) {
        case system::Recovery::NothingToDo: return false;
        case system::Recovery::Finished:
            // Nothing the user has to know; a move that had committed has
            // its old folder removed as the run would have, at the end.
            moveToFinish = recovered.oldFolder;
            return false;
        case system::Recovery::Undone: return true;
        case system::Recovery::UndoIncomplete:
            ShowRollbackText(InterruptedText(RecoveryText::NotUndone), args, ui::kErrorBoxFlags, language);
            return std::nullopt;
        case system::Recovery::Unreadable: break;
    }
    ShowRollbackText(InterruptedText(RecoveryText::Unreadable), args, ui::kErrorBoxFlags, language);
    return std::nullopt;
}

}  // namespace

std::optional<system::CarryOverFailure> CarryOverDefaultUserSettings(const probes::Environment& env,
                                                                     REGSAM access) {
    const std::string productKey = product::ProductKeyPath();
    const std::string defaultKey = ".DEFAULT\\" + productKey;
    const platform::Presence copy = platform::KeyPresence(HKEY_USERS, defaultKey, access);
    if (copy != platform::Presence::Present) return std::nullopt;
    double defaultTime = 0, userTime = 0;
    if (env.isVistaOrLater) {
        userTime = system::KeyWriteTime(HKEY_CURRENT_USER, productKey);
        defaultTime = system::KeyWriteTime(HKEY_USERS, defaultKey);
    }
    if (ShouldCarryOverSettings(env.isVistaOrLater, defaultTime, userTime)) {
        system::CarryOverResult carried = system::MigrateDefaultUserSettings(access);
        if (carried.outcome == system::CarryOver::Failed) return std::move(carried.failure);
        if (carried.outcome == system::CarryOver::Incomplete) return std::nullopt;
    }

    std::ignore = platform::DeleteKeyTree(HKEY_USERS, defaultKey, access);  // a failure to delete is of no consequence
    return std::nullopt;
}

std::wstring CarryOverFailureText(const system::CarryOverFailure& failure) {
    switch (failure.what) {
        case system::CarryOverFailure::What::UserKey: return L"No registry key is open";
        case system::CarryOverFailure::What::Subkey: return L"Failed to create key '" + failure.name + L"'";
        case system::CarryOverFailure::What::Value: break;
    }
    return L"Failed to set data for '" + failure.name + L"'";
}

std::optional<Prepared> RunPreparation(const probes::Environment& env, const lang::Language& builtIn,
                                       lang::CurrentModuleFile& moduleFile,
                                       install::InstallEvents& events, std::string& moveToFinish) {
    const ui::BoxVoice voice = ui::VoiceOf(builtIn);
    const REGSAM access = platform::AccessFor(env.is64BitWindows);
    const std::optional<bool> interruptedRunUndone = UndoInterruptedRun(access, builtIn, moveToFinish);
    if (!interruptedRunUndone) return std::nullopt;
    const std::optional<system::SystemFolders> folders = system::ReadSystemFolders(
        {access, env.is64BitWindows, env.russianUI,
         product::kWindowsKeyPath, product::kProgramName, builtIn.DisplayName()});
    if (!folders) {
        ui::ShowError(voice, product::BuiltInText(product::TextId::NoRegistryAccess));
        return std::nullopt;
    }
    if (!folders->hasInstallRights) {
        ui::ShowError(voice, product::BuiltInText(product::TextId::NoInstallRights));
        return std::nullopt;
    }

    if (system::IsApplicationRunning()) system::StopRunningApplication();

    const std::string& installDir = folders->installDir;
    // Before anything is written into it: programs are started from here
    // with administrator rights.  A folder made now is made safe in the
    // call that makes it; an existing one that others may change is
    // secured.  On a drive that keeps no permissions nothing can be: the
    // options step says so and lets the user choose another folder.
    // One level only: a missing parent is not created.
    std::vector<std::string> made;
    if (!platform::FolderExists(installDir) &&
        !install::MakeFoldersSafely(installDir, folders->programFilesDir, made, install::MissingParents::Fail)) {
        ui::ShowError(voice, ui::CantCreateFolder(platform::FromAnsi(installDir)));
        return std::nullopt;
    }
    if (made.empty() && !install::IsInProgramFiles(installDir, folders->programFilesDir) &&
        install::VolumeKeepsPermissions(installDir)) {
        const std::optional<install::FolderAcl> acl = install::ReadFolderAcl(installDir);
        if ((!acl || !install::IsSafeFolder(*acl)) && !install::SecureExistingFolder(installDir)) {
            ui::ShowError(voice, ui::CantProtectFolder(platform::FromAnsi(installDir)));
            return std::nullopt;
        }
    }

    // The wizard needs the language modules; the uninstaller lets the user
    // remove even a prepared folder.  Files that fail have been reported;
    // the completion phase counts those it does not install again.
    std::vector<std::string> missingFiles = ListTargetsMissing(
        product::kLanguageFileList, installDir,
        install::InstallFileList(product::kLanguageFileList, installDir, events));
    for (std::string& target : ListTargetsMissing(
             product::kUninstallerFileItem, installDir,
             install::InstallFileList(product::kUninstallerFileItem, installDir, events)))
        missingFiles.push_back(std::move(target));

    // Half-carried settings end the run as an error that escaped it: the
    // top shows the words and exits with its error code.
    if (const auto failure = CarryOverDefaultUserSettings(env, access))
        throw SetupError(CarryOverFailureText(*failure));

    lang::LoadedLanguage loaded = builtIn.Load(
        installDir, [access] { return system::ReadProductUserString(access, kLangFileValue); }, moduleFile);
    if (loaded.error) {
        ui::ShowLanguageError(*loaded.error, loaded.language);
        return std::nullopt;
    }
    const lang::Language& language = loaded.language;
    if (*interruptedRunUndone)
        ShowRollbackText(InterruptedText(RecoveryText::Undone), {language.Text("progname")}, ui::kInfoBoxFlags,
                         language);
    return Prepared{*folders, std::move(missingFiles), std::move(loaded.language)};
}

}  // namespace kelo::driver
