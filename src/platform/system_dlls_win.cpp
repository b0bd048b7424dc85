#include "platform/system_dlls.h"

#include <string>

namespace kelo::platform {

bool RestrictDllSearch() {
    // Looked up by name: kernel32 is always loaded, and older Windows lacks it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = FindFunction<SetDefaultDllDirectoriesFn>(::GetModuleHandleA("kernel32.dll"),
                                                                    "SetDefaultDllDirectories");
    bool restricted = setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryA("");  // removes the current folder from the search order
    return restricted;
}

HMODULE LoadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    // A full path never searches; the flags also cover the DLL's own imports.
    std::string path = std::string(folder, length) + "\\" + name;
    HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && ::GetLastError() == ERROR_INVALID_PARAMETER)  // flag unknown to older Windows
        module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module;
}

void PreloadSystemLibraries() {
    // Kept loaded for the life of the process on purpose.
    for (const char* name : {"uxtheme.dll", "dwmapi.dll"}) LoadSystemLibrary(name);
}

}  // namespace kelo::platform
