// What the installer learns about the user's Windows at start: the user's
// locale (and whether it gets the Russian built-in texts) and the three
// facts of the Windows version that choose branches later on.
#pragma once

#include <cstdint>

namespace kelo::probes {

struct Environment {
    uint32_t userLcid = 0;
    bool russianUI = false;
    bool isVistaOrLater = false;
    bool is64BitWindows = false;
    bool isServerWindows = false;
};

Environment DetectEnvironment();

}  // namespace kelo::probes
