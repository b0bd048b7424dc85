// uninstall.exe starts here.
#include "platform/system_lead_bytes.h"
#include "platform/system_dlls.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/uninstall_run.h"

#include <windows.h>

#include <exception>
#include <tuple>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything else can load a DLL: only the system folder is
    // searched.  The temporary copy runs from a folder that others may write.
    // Without SetDefaultDllDirectories the current folder is still dropped:
    // as much as that system allows.
    std::ignore = kelo::platform::RestrictDllSearch();
    kelo::platform::PreloadSystemLibraries();
    // Paths are cut and joined character by character in the system code page.
    kelo::platform::UseSystemLeadBytes(kelo::platform::ReadSystemLeadBytes());
    try {
        return kelo::uninstaller::RunUninstaller();
    } catch (const std::exception&) {
        // Whatever was not done is still there; the caller learns it from the
        // exit code.
        return kelo::uninstaller::kIncomplete;
    }
}
