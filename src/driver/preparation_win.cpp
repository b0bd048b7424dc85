#include "driver/preparation.h"

#include "driver/message_boxes.h"
#include "driver/phase_rules.h"
#include "system/running_application.h"
#include "driver/setup_state.h"
#include "platform/file_helpers.h"
#include "install/file_list_installer.h"
#include "install/install_texts.h"
#include "lang/selection.h"
#include "platform/text_codec.h"
#include "product/product.h"
#include "platform/unique_handle.h"
#include "system/settings_migration.h"
#include "system/system_folders.h"

namespace kelo::driver {
namespace {

// Carries the product's settings over from HKEY_USERS\.DEFAULT, then removes
// that copy on every run, whether or not it was carried over.
void CarryOverDefaultUserSettings() {
    SetupState& s = Setup();
    const std::string productKey = s.MakerKeyPath + s.ProgramName;
    const std::string defaultKey = ".DEFAULT\\" + productKey;
    double defaultTime = 0, userTime = 0;
    if (s.IsVistaOrLater) {
        userTime = system::KeyWriteTime(HKEY_CURRENT_USER, productKey);
        defaultTime = system::KeyWriteTime(HKEY_USERS, defaultKey);
    }
    if (ShouldCarryOverSettings(s.IsVistaOrLater, defaultTime, userTime))
        system::MigrateDefaultUserSettings();

    s.Registry->SetRootKey(HKEY_USERS);
    s.Registry->DeleteKey(defaultKey);  // a failure to delete is of no consequence
}

}  // namespace

bool RunPreparation() {
    SetProductConstants();
    if (!system::ReadSystemFolders()) return false;  // it has told the user

    SetupState& s = Setup();
    if (!s.HasInstallRights) {
        // "У Вас нет права устанавливать программы!"
        ShowError("You have no right to install applications!",
                  "\xD3 \xC2\xE0\xF1 \xED\xE5\xF2 \xEF\xF0\xE0\xE2\xE0 \xF3\xF1\xF2\xE0\xED\xE0"
                  "\xE2\xEB\xE8\xE2\xE0\xF2\xFC \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB!");
        return false;
    }

    if (system::IsApplicationRunning()) system::StopRunningApplication();

    s.PreviousInstallDir = s.InstallDir;
    // One level only: a missing parent is not created.
    if (!platform::FolderExists(s.InstallDir) && !::CreateDirectoryA(s.InstallDir.c_str(), nullptr)) {
        const install::BilingualText message = install::CantCreateFolder(platform::FromAnsi(s.InstallDir));
        ShowError(message.english, message.russian);
        return false;
    }

    // The wizard needs the language modules; the uninstaller lets the user
    // remove even a prepared folder.  Files that fail have been reported.
    s.FileList = s.LanguageFileList;
    install::InstallFileList();
    s.FileList = product::kUninstallerFileItem;
    install::InstallFileList();

    CarryOverDefaultUserSettings();
    return lang::LoadLanguages();
}

}  // namespace kelo::driver
