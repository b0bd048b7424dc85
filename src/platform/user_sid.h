// Who runs this process, as Windows names users everywhere: the SID string
// of the token's user ("S-1-5-21-..."), which is also the name of that
// user's hive under HKEY_USERS.
#pragma once

#include <optional>
#include <string>

namespace kelo::platform {

// Nothing when the process token cannot be read.
std::optional<std::string> CurrentUserSid();

}  // namespace kelo::platform
