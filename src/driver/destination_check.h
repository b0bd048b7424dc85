// What the options step asks of a destination before it accepts it, so that
// a folder that cannot take the installation is refused while nothing has
// been written: room in its path for the longest name that installing there
// writes, then room on its drive for the files that are not there already.
#pragma once

#include "ui/wizard_rules.h"

#include <string>

namespace kelo::driver {

// `folder` and `preparedFolder` end in a backslash.  Another folder than the
// prepared one receives the language modules too.  A folder on a way that
// others than administrators may change, or on a drive that keeps no
// permissions, is refused with `defaultFolder` proposed instead.  When Windows cannot tell
// the free space (no part of the path exists, a share that does not answer),
// only the path is judged: the folder's creation or the files' own writes
// then say what is wrong.
ui::DestinationCheck CheckDestination(const std::string& folder, const std::string& preparedFolder,
                                      const std::string& defaultFolder, bool serverWindows);

// Makes the accepted destination and every missing folder on the way to it,
// each made safe in the call that makes it (see MakeFoldersSafely); true
// when it exists then, `made` when this made the destination itself.
bool MakeDestination(const std::string& folder, const std::string& programFilesDir, bool& made);

}  // namespace kelo::driver
