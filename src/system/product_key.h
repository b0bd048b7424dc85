// The product's own settings key of the current user.
#pragma once

namespace kelo::system {

// Leaves the setup's Registry with root HKEY_CURRENT_USER and the key
// Software\Q's\Kelo open, created if missing.  False only when the registry
// raised an error; whether the key really opened is not part of the result.
bool OpenProductUserKey();

}  // namespace kelo::system
