#include "system/product_key.h"

#include "product/product.h"

namespace kelo::system {

std::optional<RegistryKey> OpenProductUserKey(REGSAM access) {
    return RegistryKey::Create(HKEY_CURRENT_USER, product::ProductKeyPath(), access);
}

std::optional<std::string> ReadProductUserString(REGSAM access, const std::string& name) {
    const std::optional<RegistryKey> key =
        RegistryKey::Create(HKEY_CURRENT_USER, product::ProductKeyPath(), ReadAccessOf(access));
    if (!key) return std::nullopt;
    return key->ReadString(name);
}

}  // namespace kelo::system
