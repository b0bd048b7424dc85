// Keeping DLLs out of the installer's own folder.
//
// KeloSetup.exe runs elevated, often from a Downloads folder that anyone can
// write to.  It imports statically only DLLs that Windows always takes from
// its system folder; the first thing it does is to restrict the DLL search to
// the system folder, and every other DLL is loaded from there by full intent.
#pragma once

#include <windows.h>

namespace kelo::platform {

// Limits later DLL loads to the system folder and drops the current folder
// from the search.  Returns false when Windows lacks SetDefaultDllDirectories
// (Windows 7 without its update); the current folder is still removed then.
[[nodiscard]] bool RestrictDllSearch();

// A function of a loaded DLL, looked up by name because older Windows may
// lack it; nullptr when the DLL or the function is missing.
template <typename Fn>
Fn FindFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Loads a DLL from the system folder only; nullptr when it is not there.
HMODULE LoadSystemLibrary(const char* name);

// Loads, from the system folder, the DLLs that Windows' own DLLs load later
// by plain name (the common controls delay-load the theme library, for
// instance), so that those later loads find them already in the process.
// Where the restricted search is missing (Windows 7 without its update) or
// not applied to such loads, this keeps them out of the installer's folder.
void PreloadSystemLibraries();

}  // namespace kelo::platform
