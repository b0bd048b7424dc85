// The preparation phase: everything before the wizard.  It reads where
// things go, checks that the user may install, stops a running copy of the
// application, makes sure the install folder exists, installs the language
// modules and the uninstaller into it, carries the product's settings over
// from the default user, and loads the language the wizard speaks.
#pragma once

#include "install/install_events.h"
#include "lang/language.h"
#include "probes/environment.h"
#include "system/settings_migration.h"
#include "system/system_folders.h"

#include <optional>
#include <string>
#include <vector>

namespace kelo::driver {

struct Prepared {
    system::SystemFolders folders;  // with the prepared install folder
    // The language modules and the uninstaller that could not be written
    // into the prepared folder (each has been reported by its own box).
    std::vector<std::string> missingFiles;
    // The language loaded from the prepared folder's modules, a module current.
    lang::Language language;
};

// What the wizard and the completion phase start from, when the wizard may
// be shown; nothing after the user has been told why (where there is
// something to tell).  Nothing is undone then.  Until the modules are
// loaded, the user is spoken to in `builtIn`, the language without a
// module; the loaded language reads its current module through
// `moduleFile`, which the caller owns.  When the next start finishes a
// move that was cut off after it had succeeded, `moveToFinish` is given
// the old folder, whose uninstaller the caller starts as the run's last
// step (it waits for this run's lock), whether or not the run goes on.
[[nodiscard]] std::optional<Prepared> RunPreparation(const probes::Environment& env, const lang::Language& builtIn,
                                                     lang::CurrentModuleFile& moduleFile,
                                                     install::InstallEvents& events, std::string& moveToFinish);

// The words that end the run when the settings could not be carried over
// whole, naming the key or value as the registry spells it.
std::wstring CarryOverFailureText(const system::CarryOverFailure& failure);

// Carries the product's settings over from HKEY_USERS\.DEFAULT when that
// copy is the newer (or always, before Windows Vista), then removes that
// copy, whether or not it was carried over: when the user's own settings
// are newer, it is stale.  It stays when it could not be read, or when the
// carry-over could not prove that all of it arrived: it may then hold the
// only copy of some setting.  What could not be written, when something
// could not.
std::optional<system::CarryOverFailure> CarryOverDefaultUserSettings(const probes::Environment& env,
                                                                     REGSAM access);

}  // namespace kelo::driver
