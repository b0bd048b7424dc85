/*
 * Loads the common controls library on first use and caches whether that worked; tooltip creation
 * checks that result first and gives nullptr when it failed.
 */
#include "ui/forms/common_controls.h"

#include "platform/system_dlls.h"

#include <commctrl.h>

namespace kelo::ui::forms {

bool LoadCommonControls() {
    // The lambda runs once for the process; a failed load is remembered too and never tried again.
    static const bool loaded = [] {
        HMODULE library = platform::LoadSystemLibrary("comctl32.dll");
        if (!library) return false;  // kept loaded for the life of the process
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = platform::FindFunction<InitFunction>(library, "InitCommonControlsEx");
        if (!init) return false;
        // ICC_WIN95_CLASSES includes the tooltip class.
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return init(&classes) != FALSE;
    }();
    return loaded;
}

HWND CreateTooltipWindow(HWND owner) {
    if (!LoadCommonControls()) return nullptr;
    HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    // Tips wider than 400 pixels wrap.
    if (tip) ::SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 400);  // lets CR LF break lines
    return tip;
}

}  // namespace kelo::ui::forms
