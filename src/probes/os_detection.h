// Detecting the running Windows version at start-up (Windows side).
//
// DetectOperatingSystem collects the facts that Windows gives, builds the
// one-line English description from them (see windows_description.h) and
// derives the three flags that the rest of the installer uses.  It never shows
// anything; when the version cannot be read it returns "unknown" and leaves
// the flags as they were.
#pragma once

#include <string>

namespace kelo::probes {

struct OsFlags {
    bool isVistaOrLater = false;
    bool is64BitWindows = false;
    bool isServerWindows = false;
};

std::string DetectOperatingSystem(OsFlags& flags);

}  // namespace kelo::probes
