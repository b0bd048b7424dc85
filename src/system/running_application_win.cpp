/*
 * Detects the running application by its named file mapping, and asks it to quit by posting
 * WM_QUIT to its main window.
 */
#include "system/running_application.h"

#include "product/product.h"
#include "platform/unique_handle.h"

namespace kelo::system {

bool IsApplicationRunning() {
    platform::UniqueKernelHandle mapping(::CreateFileMappingA(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, product::kApplicationMapping));
    // CreateFileMappingA sets ERROR_ALREADY_EXISTS when another process already holds the mapping;
    // any other result, a failed create included, reads as not running.
    return ::GetLastError() == ERROR_ALREADY_EXISTS;
}

void StopRunningApplication() {
    if (HWND window = ::FindWindowA(product::kApplicationWindowClass, nullptr))
        ::PostMessageA(window, WM_QUIT, 0, 0);
    ::Sleep(512);
}

}  // namespace kelo::system
