// The lead bytes of the system's ANSI code page, read from Windows, for the
// path helpers (path_helpers.h).
#pragma once

#include "install/path_helpers.h"

namespace kelo::install {

LeadBytes ReadSystemLeadBytes();

}  // namespace kelo::install
