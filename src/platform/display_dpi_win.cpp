/*
 * Answers DPI questions with user32's per-monitor functions where they exist, and otherwise with
 * the session's DPI, scaling session sizes to the DPI asked for. Each newer function is looked up
 * once, on its helper's first call, and kept in a function-local static.
 */
#include "platform/display_dpi.h"

#include "platform/system_dlls.h"

namespace kelo::platform {
namespace {

// user32 is imported by the programs, so it is loaded.
template <typename Fn>
Fn User32Function(const char* name) {
    return FindFunction<Fn>(::GetModuleHandleA("user32.dll"), name);
}

}  // namespace

int SystemDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    // A screen DC that cannot be had, or a zero reading, gives 96, so the MulDiv calls below never
    // divide by zero.
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
    using Fn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<Fn>("GetDpiForWindow");  // Windows 10 1607
    if (getDpiForWindow && window) {
        // A result of 0 falls back to the session's DPI.
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

SIZE FrameSizeForDpi(DWORD style, DWORD exStyle, int dpi) {
    using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<Fn>("AdjustWindowRectExForDpi");  // Windows 10 1607
    RECT r{0, 0, 0, 0};
    if (adjustForDpi && adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return {r.right - r.left, r.bottom - r.top};
    r = {0, 0, 0, 0};
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int system = SystemDpi();
    // Example: a frame 16 pixels wide at a session DPI of 96 becomes MulDiv(16, 144, 96) = 24 at
    // DPI 144.
    return {::MulDiv(r.right - r.left, dpi, system), ::MulDiv(r.bottom - r.top, dpi, system)};
}

int SystemMetricForDpi(int index, int dpi) {
    using Fn = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = User32Function<Fn>("GetSystemMetricsForDpi");  // Windows 10 1607
    if (metricForDpi) return metricForDpi(index, static_cast<UINT>(dpi));
    return ::MulDiv(::GetSystemMetrics(index), dpi, SystemDpi());
}

}  // namespace kelo::platform
