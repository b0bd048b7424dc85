// The completion phase, after the wizard has closed.  When the user
// confirmed, it installs: compatibility entry, uninstall entry, program
// files and shortcuts.  A complete installation gets the final message,
// optionally the program, and the old folder's uninstaller when the user
// chose another folder.  An incomplete one gets a message that names what
// is missing, and nothing that relies on it runs: an installation in the old
// folder stays as it was.  When the user cancelled, it only releases the
// language module file.
#pragma once

#include "install/install_events.h"
#include "lang/language.h"
#include "probes/environment.h"
#include "system/system_folders.h"
#include "ui/setup_form.h"

#include <string>

namespace kelo::driver {

// False when the installation is incomplete (the user has been told);
// true when it is complete or the user cancelled.  `folders` are the
// preparation's, its install folder the prepared one.
bool RunCompletion(const probes::Environment& env, const system::SystemFolders& folders,
                   const ui::WizardChoices& choices, lang::Language& language,
                   install::InstallEvents& events);

// Starts the installed program with the install folder as its current
// folder; the installer does not wait for it.
void RunInstalledProgram(const std::string& installDir);

}  // namespace kelo::driver
