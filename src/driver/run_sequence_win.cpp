#include "driver/run_sequence.h"

#include "driver/setup_state.h"
#include "platform/unique_handle.h"

namespace kelo::driver {

int RunSetup() {
    InitialiseEnvironment();
    platform::ComApartment com;  // shell links need COM on this thread
    SetProductConstants();
    ReleaseSetupState();
    return 0;
}

}  // namespace kelo::driver
