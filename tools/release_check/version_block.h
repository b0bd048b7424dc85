// An executable's version as the installer reads it, from the version
// resource's bytes instead of through version.dll: the first translation of
// "\VarFileInfo\Translation", then the FileVersion under "\StringFileInfo\"
// of that translation alone, found as VerQueryValue finds a
// value (keys compared without regard to ASCII case).  The installer's own
// pieces of that rule (install/versions.h) build the names and read the
// translation.
#pragma once

#include "install/versions.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelo::release {

// The value at `path` ("\A\B", "\" for the root) of a VS_VERSIONINFO block:
// where its data begins and its length as the block states it (bytes for
// binary values, UTF-16 units for text).  Nothing when no node of that path
// lies wholly inside the block.
std::optional<install::BlockValue> QueryVersionValue(std::string_view block, std::string_view path);

// The FileVersion text (UTF-16 decoded to UTF-8), empty when there is none.
std::string FileVersionOf(std::string_view block);

}  // namespace kelo::release
