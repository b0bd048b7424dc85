// The one window procedure of the form layer's own windows (forms, panels,
// group boxes).  OwnWindow keeps `this` with the window from WM_NCCREATE on
// and forwards every message to HandleMessage.  No exception leaves the
// procedure: one that a handler lets out is handed to the application
// object, which ends its message loop and raises it again there.
#pragma once

#include <windows.h>

namespace kelo::ui::forms {

class OwnWindow {
public:
    OwnWindow() = default;
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    virtual ~OwnWindow();

    HWND Window() const noexcept { return window_; }

protected:
    // Registers the class once per process (a second call is harmless).
    static void RegisterWindowClass(const char* className, HBRUSH background);
    // Creates the window; false when Windows refused.
    [[nodiscard]] bool CreateWindowHandle(const char* className, DWORD exStyle, DWORD style, int x, int y,
                            int width, int height, HWND parent, int id);
    void DestroyWindowHandle() noexcept;

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

}  // namespace kelo::ui::forms
