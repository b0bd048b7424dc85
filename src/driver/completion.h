// The completion phase, after the wizard has closed.  When the user
// confirmed, it installs: compatibility entry, uninstall entry, program
// files and shortcuts.  A complete installation gets the final message,
// optionally the program, and the old folder's uninstaller when the user
// chose another folder.  An incomplete one gets a message that names what
// is missing, and nothing that relies on it runs: an installation in the old
// folder stays as it was.  When the user cancelled, it only releases the
// language module file.
#pragma once

namespace kelo::driver {

// False when the installation is incomplete (the user has been told);
// true when it is complete or the user cancelled.
bool RunCompletion();

// Starts the installed program with the install folder as its current
// folder; the installer does not wait for it.
void RunInstalledProgram();

}  // namespace kelo::driver
