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
[[nodiscard]] FileListResult InstallFileList(const std::string& fileList, const std::string& installDir,
                               InstallEvents& events);

// One item of a list whose start `events` has been told: the `done`-th of
// it.  True when the target is in place (written, or the installed newer
// file kept); false after the failure has been reported.  `backup` as for
// InstallResourceFile.
[[nodiscard]] bool InstallListItem(const std::string& item, const std::string& installDir, std::size_t done,
                     InstallEvents& events, const std::string& backup = {});

}  // namespace kelo::install
