// KeloSetup.exe starts here.
#include "driver/run_sequence.h"
#include "platform/system_lead_bytes.h"
#include "platform/system_dlls.h"

#include <windows.h>

#include <tuple>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything else can load a DLL: only the system folder is searched.
    // Without SetDefaultDllDirectories the current folder is still dropped:
    // as much as that system allows.
    std::ignore = kelo::platform::RestrictDllSearch();
    kelo::platform::PreloadSystemLibraries();
    // Paths are cut and joined character by character in the system code page.
    kelo::platform::UseSystemLeadBytes(kelo::platform::ReadSystemLeadBytes());
    return kelo::driver::RunSetup();
}
