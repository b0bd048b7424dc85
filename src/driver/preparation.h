// The preparation phase: everything before the wizard.  It fills the setup
// state, checks that the user may install, stops a running copy of the
// application, makes sure the install folder exists, installs the language
// modules and the uninstaller into it, carries the product's settings over
// from the default user, and loads the language module the wizard speaks.
#pragma once

namespace kelo::driver {

// True when the wizard may be shown; false after the user has been told why
// (where there is something to tell).  Nothing is undone on false.
bool RunPreparation();

}  // namespace kelo::driver
