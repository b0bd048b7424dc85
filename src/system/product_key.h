// The product's own settings key of the current user.
#pragma once

#include "system/registry.h"

#include <optional>
#include <string>

namespace kelo::system {

// Leaves `reg` with root HKEY_CURRENT_USER and the key Software\Q's\Kelo
// open, created if missing.  False only when the registry raised an error;
// whether the key really opened is not part of the result.
bool OpenProductUserKey(Registry& reg);

// Makes sure the product's key of the current user exists, as every
// installation leaves it.
void CreateProductUserKey(REGSAM access);

// A string value of the product's user key (created if missing); nothing
// when the value is absent, not a string, or cannot be read.
std::optional<std::string> ReadProductUserString(REGSAM access, const std::string& name);

}  // namespace kelo::system
