// The common controls library, loaded at run time from the system folder
// (it is not a KnownDLL, so it is never imported statically).
#pragma once

#include <windows.h>

namespace kelo::ui::forms {

// Loads comctl32.dll once and registers its window classes; false when it
// cannot be loaded (the forms then work without tooltips).
[[nodiscard]] bool LoadCommonControls();

// A tooltip window for `owner`'s controls, nullptr without the library.
HWND CreateTooltipWindow(HWND owner);

}  // namespace kelo::ui::forms
