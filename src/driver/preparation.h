// The preparation phase: everything before the wizard.  It reads where
// things go, checks that the user may install, stops a running copy of the
// application, makes sure the install folder exists, installs the language
// modules and the uninstaller into it, carries the product's settings over
// from the default user, and loads the language the wizard speaks.
#pragma once

#include "install/install_events.h"
#include "lang/language.h"
#include "probes/environment.h"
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
};

// What the wizard and the completion phase start from, when the wizard may
// be shown; nothing after the user has been told why (where there is
// something to tell).  Nothing is undone then.  The language is loaded
// only on success.
[[nodiscard]] std::optional<Prepared> RunPreparation(const probes::Environment& env,
                                                    lang::Language& language,
                                                    install::InstallEvents& events);

}  // namespace kelo::driver
