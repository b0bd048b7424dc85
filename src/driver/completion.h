// The completion phase, after the wizard has closed.  When the user
// confirmed, it installs: compatibility entry, uninstall entry, program
// files and shortcuts, the final message, optionally the program, and the
// old folder's uninstaller when the user chose another folder.  When the
// user cancelled, it only releases the language module file.
#pragma once

namespace kelo::driver {

void RunCompletion();

// Starts the installed program with the install folder as its current
// folder; the installer does not wait for it.
void RunInstalledProgram();

}  // namespace kelo::driver
