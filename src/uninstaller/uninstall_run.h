// uninstall.exe from start to exit.  It reads how it was started
// (command_line.h), then, in its own folder (the folder of its exe, whatever
// the current folder):
//
//  Ask     asks once, in the language of the installed modules, whether to
//          remove the program; stops a running copy of it as the installer
//          does; deletes the installation's files, telling the user about
//          files in use (try again, or leave them); deletes the links into
//          the folder, the uninstall entry that names the folder and the
//          compatibility mark of its program; says what was done; and hands
//          the removal of itself and of the emptied folder to a temporary
//          copy.  The user's own files, and the product's settings under
//          HKEY_CURRENT_USER, stay.
//  Silent  does nothing when an uninstall entry still names its folder (it
//          is the live installation); otherwise the same without a word and
//          without touching any uninstall entry.
//  Usage   shows how it is started; removes nothing.
//
// The exit code is one of removal_plan.h's.
#pragma once

namespace kelo::uninstaller {

int RunUninstaller();

}  // namespace kelo::uninstaller
