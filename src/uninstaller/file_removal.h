// Deleting the installation's files.  A file that is missing is no failure:
// it is simply not there to remove.  A file that is in use (a running
// program, another process that holds it open) is tried again every 250 ms
// until the patience runs out, since a program that was just asked to quit
// (or the setup that started the uninstaller) may take a moment to let go.
// A read-only attribute does not keep a file.
#pragma once

#include <string>
#include <vector>

namespace kelo::uninstaller {

// Deletes the files; returns those that are still there, in their order.
[[nodiscard]] std::vector<std::string> DeleteFiles(const std::vector<std::string>& files, unsigned patienceMs);

// Removes the folder if it is empty; true when it is gone.
bool RemoveEmptyFolder(const std::string& folder);

}  // namespace kelo::uninstaller
