/*
 * Tells whether the application is running by the name of a shared mapping, and posts WM_QUIT to
 * its window.
 */
#include "driver/running_application.h"

#include "driver/phase_rules.h"
#include "platform/unique_handle.h"

namespace kelo::driver {

bool IsApplicationRunning() {
    platform::UniqueKernelHandle mapping(::CreateFileMappingA(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, kApplicationMapping));
    return ::GetLastError() == ERROR_ALREADY_EXISTS;
}

void StopRunningApplication() {
    if (HWND window = ::FindWindowA(kApplicationWindowClass, nullptr))
        ::PostMessageA(window, WM_QUIT, 0, 0);
    ::Sleep(512);
}

}  // namespace kelo::driver
