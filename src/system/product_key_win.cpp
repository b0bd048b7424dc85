#include "system/product_key.h"

#include "driver/setup_state.h"
#include "platform/setup_error.h"

namespace kelo::system {

bool OpenProductUserKey() {
    driver::SetupState& s = driver::Setup();
    try {
        s.Registry->SetRootKey(HKEY_CURRENT_USER);
        s.Registry->OpenKey(s.MakerKeyPath + s.ProgramName, true);
        return true;
    } catch (const SetupError&) {
        return false;
    }
}

}  // namespace kelo::system
