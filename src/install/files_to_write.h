// The files that installing a list into a folder writes there, as the
// destination's free space is judged (destination_rules.h): each with the
// size that the payload's digest table records.
#pragma once

#include "install/destination_rules.h"

#include <string>
#include <vector>

namespace kelo::install {

// One entry per item of `fileList`, in its order; `installDir` ends in a
// backslash.
std::vector<FileToWrite> FilesToWrite(const std::string& fileList, const std::string& installDir);

}  // namespace kelo::install
