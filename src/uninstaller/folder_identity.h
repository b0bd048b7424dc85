// Whether two paths name the same folder.  When both folders exist, the file
// system decides (the volume and the folder's file index), so that letter
// case, 8.3 short names and other spellings of one folder count as one; a
// folder that does not exist is compared by its text, ignoring case and a
// trailing backslash.
#pragma once

#include <string>

namespace kelo::uninstaller {

bool SameFolder(const std::string& a, const std::string& b);

}  // namespace kelo::uninstaller
