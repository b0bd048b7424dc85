// Writing one payload resource (type = extension, name = file name without
// it) of the installer's own module to its target path.
//
// A first installation writes the file directly.  When a file of that name
// is already installed, the new bytes go to the temporary "~" copy beside
// it; for the types that carry a version (exe, pak, 3bs, lng, cok) the two
// versions are compared and the user is asked before an older file replaces
// a newer one (the progress window is hidden around the question).  The
// copy then replaces the installed file in one move, so a failed replace
// leaves the installed file as it was; the temporary copy never outlives a
// failure or a "No".
//
// Failures (no such resource, no memory, a file that cannot be created or
// fully written, a move that fails) show "Can't install file " + target and
// return normally; the caller learns the outcome by looking for the target.
#pragma once

#include <string>

namespace kelo::install {

void InstallResourceFile(const std::string& name, const std::string& type,
                         const std::string& target, bool compareVersions);

}  // namespace kelo::install
