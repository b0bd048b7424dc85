#include "system/product_key.h"

#include "platform/setup_error.h"
#include "product/product.h"

namespace kelo::system {

bool OpenProductUserKey(Registry& reg) {
    try {
        reg.SetRootKey(HKEY_CURRENT_USER);
        reg.OpenKey(product::ProductKeyPath(), true);
        return true;
    } catch (const SetupError&) {
        return false;
    }
}

void CreateProductUserKey(REGSAM access) {
    Registry reg(access);
    OpenProductUserKey(reg);
}

std::optional<std::string> ReadProductUserString(REGSAM access, const std::string& name) {
    Registry reg(access);
    OpenProductUserKey(reg);  // a key that did not open simply has no value
    return reg.ReadStringIfPresent(name);
}

}  // namespace kelo::system
