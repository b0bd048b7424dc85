/*
 * Opens the current user's product key under HKEY_CURRENT_USER with platform::RegistryKey::Create,
 * so both the open and the one-string read make a missing key.
 */
#include "system/product_key.h"

#include "product/product.h"

namespace kelo::system {

platform::KeyLookup OpenProductUserKey(REGSAM access) {
    return platform::RegistryKey::Create(HKEY_CURRENT_USER, product::ProductKeyPath(), access);
}

std::optional<std::string> ReadProductUserString(REGSAM access, const std::string& name) {
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::Create(HKEY_CURRENT_USER, product::ProductKeyPath(), platform::ReadAccessOf(access)).key;
    if (!key) return std::nullopt;
    return key->ReadString(name);
}

}  // namespace kelo::system
