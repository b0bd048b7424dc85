// What the tests of the forms share: where a control stands in its parent,
// and serving the messages a form's window has waiting.
#pragma once

#include "ui/forms/bounds.h"

#include <windows.h>

namespace kelo::testing {

inline ui::forms::Bounds BoundsInParent(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Serves what the windows of this thread have waiting, as a message loop would.
inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace kelo::testing
