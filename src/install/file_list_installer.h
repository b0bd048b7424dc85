// Installing a file list (items each followed by ";") into an install
// folder, telling `events` how it goes.
#pragma once

#include "install/install_events.h"

#include <string>
#include <vector>

namespace kelo::install {

struct FileListResult {
    // True when the list held at least one item and the loop over it ran;
    // false when it was empty or the language folder could not be created.
    bool ran = false;
    // The targets of the items that could not be installed, in list order.
    // Each has been reported to the user once, by its own box.
    std::vector<std::string> failedTargets;
};

// `installDir` ends in a backslash and exists.
FileListResult InstallFileList(const std::string& fileList, const std::string& installDir,
                               InstallEvents& events);

}  // namespace kelo::install
