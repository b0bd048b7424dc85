// Installing a file list (Setup().FileList, items each followed by ";")
// into Setup().InstallDir under the progress window.
#pragma once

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

// Consumes FileList from the front.
FileListResult InstallFileList();

}  // namespace kelo::install
