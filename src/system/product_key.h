// The product's own settings key of the current user,
// HKEY_CURRENT_USER\Software\Q's\Kelo.
#pragma once

#include "platform/registry.h"

#include <optional>
#include <string>

namespace kelo::system {

// The key, created if missing, or the registry's code for why not.
[[nodiscard]] platform::KeyLookup OpenProductUserKey(REGSAM access);

// A string value of the key (which is created if missing, as every run that
// reads it leaves it, but opened for reading only); nothing when the value
// is absent, holds no string, or the key cannot be opened.
std::optional<std::string> ReadProductUserString(REGSAM access, const std::string& name);

}  // namespace kelo::system
