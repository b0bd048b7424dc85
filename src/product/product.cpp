/*
 * Builds the product's per-user settings key path and decides from a Windows locale id whether the
 * Russian built-in texts apply.
 */
#include "product/product.h"

namespace kelo::product {

std::string ProductKeyPath() { return std::string(kMakerKeyPath) + kProgramName; }

bool IsRussianUiLocale(uint32_t lcid) {
    switch (lcid) {
        case 1026: case 1049: case 1058: case 1059: case 1087: case 1092: case 2073:
            return true;
        default:
            return false;
    }
}

}  // namespace kelo::product
