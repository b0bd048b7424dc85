// The lead bytes of the system's ANSI code page, read from Windows, for the
// path helpers (path_helpers.h).
#pragma once

#include "platform/path_helpers.h"

namespace kelo::platform {

LeadBytes ReadSystemLeadBytes();

}  // namespace kelo::platform
