/*
 * Gives the form layer's windows one window procedure. RegisterWindowClass registers Procedure
 * once per class name. CreateWindowHandle passes `this` as the creation parameter, and Procedure
 * stores it in GWLP_USERDATA at WM_NCCREATE. From then on every message goes to the virtual
 * HandleMessage, with any exception handed to Application().HandleException and 0 returned. The
 * link is cut at WM_NCDESTROY.
 */
#include "ui/forms/window_class.h"

#include "ui/forms/application.h"
#include "ui/forms/control.h"

#include <exception>

namespace kelo::ui::forms {

// While the base destructor runs, virtual calls resolve to OwnWindow, so messages sent during this
// DestroyWindow reach OwnWindow::HandleMessage and not a derived handler.
OwnWindow::~OwnWindow() { DestroyWindowHandle(); }

void OwnWindow::RegisterWindowClass(const char* className, HBRUSH background) {
    // Unicode windows: their texts are kept and drawn in any language.
    const std::wstring name = ClassNameW(className);
    WNDCLASSEXW wc{};
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // A class already registered returns here, so the first caller's background brush is the one
    // kept.
    if (::GetClassInfoExW(instance, name.c_str(), &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    ::RegisterClassExW(&wc);
}

bool OwnWindow::CreateWindowHandle(const char* className, DWORD exStyle, DWORD style, int x, int y,
                                 int width, int height, HWND parent, int id) {
    // For a child window the menu parameter carries the control id instead of a menu.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    ::CreateWindowExW(exStyle, ClassNameW(className).c_str(), L"", style, x, y, width, height,
                      parent, menu, ::GetModuleHandleA(nullptr), this);
    // window_ is set by Procedure at WM_NCCREATE, inside CreateWindowExW, so it tells whether
    // creation got that far.
    return window_ != nullptr;
}

void OwnWindow::DestroyWindowHandle() noexcept {
    if (window_) ::DestroyWindow(window_);
}

LRESULT OwnWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK OwnWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no object and go to DefWindowProcW below.
    auto* self = reinterpret_cast<OwnWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<OwnWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
    // This is done after HandleMessage, so the handler still sees window_ at WM_NCDESTROY.
    // Clearing it means DestroyWindowHandle and later messages never use the dead handle.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return result;
}

}  // namespace kelo::ui::forms
