// An installation that an older 32-bit-registered version left has its
// uninstall entry in the 32-bit branch (WOW6432Node).  Once the setup has
// written the native entry and every file is in place, that older entry, when
// it names the folder the setup prepared (the one a move leaves, or the same
// folder again), only lists the program a second time, for a folder that is
// no longer the installation: it goes.  An entry that names another folder,
// or cannot be read, stays.
#pragma once

#include "platform/registry.h"

#include <string>

namespace kelo::system {

enum class SupersededEntry { None, Removed, Kept };

// `access` is the view the native entry was written in: only the native
// view of 64-bit Windows has a separate 32-bit branch to clean up.
// `uninstallKeyPath` ends in a backslash.
SupersededEntry RemoveSupersededWow32Entry(REGSAM access, const std::string& uninstallKeyPath,
                                          const std::string& programName,
                                          const std::string& preparedFolder);

}  // namespace kelo::system
