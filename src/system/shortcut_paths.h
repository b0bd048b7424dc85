// Path rules of the shell links the installer makes and removes.
#pragma once

#include <string>

namespace kelo::system {

// The folder part of a file path, up to and including its last "\" (or the
// drive's ":"); empty when the path has neither.  A shortcut's working folder.
std::string FolderPartOf(const std::string& path);

}  // namespace kelo::system
