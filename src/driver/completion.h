// The completion phase, after the wizard has closed.  When the user
// confirmed, it installs: compatibility entry, uninstall entry, program
// files and shortcuts.  A complete installation gets the final message,
// optionally the program, and the old folder's uninstaller when the user
// chose another folder.  An incomplete one gets a message that names what
// is missing, and nothing that relies on it runs: an installation in the old
// folder stays as it was.  When the user cancelled, it does nothing.
#pragma once

#include "driver/preparation.h"
#include "driver/rollback_texts.h"
#include "install/install_events.h"
#include "lang/language.h"
#include "probes/environment.h"
#include "system/system_folders.h"
#include "system/registration_plan.h"
#include "ui/setup_form.h"

#include <string>
#include <vector>

namespace kelo::driver {

// False when the installation is incomplete (the user has been told);
// true when it is complete or the user cancelled.  `prepared` is what the
// preparation made: the folders, its install folder the prepared one, the
// files it could not write there, which make the installation incomplete
// unless this phase installs them again, and the language it speaks.
[[nodiscard]] bool RunCompletion(const probes::Environment& env, const Prepared& prepared,
                                 const ui::WizardChoices& choices, install::InstallEvents& events);

// The inputs of the entry and the links that come from the product, the
// environment, the folders the preparation read and the user's choices,
// with today's date: everything but the file list and the module's texts.
system::RegistrationInputs ProductRegistrationInputs(const probes::Environment& env,
                                                     const system::SystemFolders& folders,
                                                     const std::string& installDir,
                                                     bool createDesktopShortcut);

// Tells `text` with its arguments in a box with `flags`: the module's text
// when the module has one for its key, else the built-in one.  The box's
// answer.
int ShowRollbackText(product::TextId text, const std::vector<std::wstring>& args, UINT flags,
                      const lang::Language& language);

// Starts the installed program with the install folder as its current
// folder; the installer does not wait for it.
void RunInstalledProgram(const std::string& installDir);

// The uninstaller that the preparation phase put into the old folder
// removes what is left there.  It runs in that folder: told "silentcurdir",
// it may act on its current folder, which must never be the new one.
void StartOldUninstaller(const std::string& previousInstallDir);

}  // namespace kelo::driver
