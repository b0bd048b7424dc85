#include "probes/os_detection.h"

// Replaced by the real description of the running Windows.
namespace kelo::probes {
std::string DetectOperatingSystem(OsFlags&) { return "unknown"; }
}  // namespace kelo::probes
