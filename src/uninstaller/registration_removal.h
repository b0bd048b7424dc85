// The installation's traces in HKEY_LOCAL_MACHINE, in the registry view of
// an access mask that gives the view the installer wrote them in: the uninstall
// entries and the compatibility-layer marks of the program.  An entry or a
// mark belongs to the installation in `installDir` only when the folder it
// names is that folder; what cannot be read is kept.
#pragma once

#include "platform/registry.h"
#include "uninstaller/removal_plan.h"

#include <string>
#include <vector>

namespace kelo::uninstaller {

// What each entry among `keyPaths` tells about `installDir`, read with read
// access only.  A folder that is not a full path proves nothing about this
// one: it counts as unreadable.
std::vector<EntryFinding> ReadEntries(REGSAM access, const std::vector<std::string>& keyPaths,
                                      const std::string& installDir);

// Deletes the entries' keys; returns those that stay.
std::vector<std::string> DeleteEntries(REGSAM access, const std::vector<std::string>& keyPaths);

// Deletes every compatibility mark of the program in `installDir` (a value of
// the layers key named after its full path, in any spelling of the folder);
// returns the full names of those that stay, and the layers key itself when
// its marks could not be listed.
std::vector<std::string> RemoveCompatibilityMarks(REGSAM access, const std::string& installDir);

}  // namespace kelo::uninstaller
