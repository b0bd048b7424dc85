#include "ui/progress_window.h"

#include "platform/display_dpi.h"
#include "platform/system_dlls.h"

#include <commctrl.h>

#include <memory>
#include <utility>

namespace kelo::ui {
namespace {

constexpr DWORD kMainExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_STATICEDGE;
constexpr DWORD kMainStyle = WS_DLGFRAME;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;
constexpr UINT kClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
static_assert(kMainExStyle == 0x20009);
static_assert(kMainStyle == 0x400000);
static_assert(kChildStyle == 0x50000000);

constexpr int kSetMaxTries = 1000;
// Sent to the main window: set the bar's position (wParam) and paint it later.
constexpr UINT kSetPositionMessage = WM_APP + 1;
// Sent to the main window: show the label's newest text and paint it later.
constexpr UINT kSetTextMessage = WM_APP + 2;
constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED

// The window's size and its controls' places at `dpi`.  Windows gives a
// top-level window that is not a pop-up a caption, whatever its style says.
ProgressGeometry GeometryFor(int dpi) {
    constexpr DWORD kDrawnStyle = kMainStyle | WS_CAPTION;
    const SIZE design = platform::FrameSizeForDpi(kDrawnStyle, kMainExStyle, 96);
    const SIZE frame = platform::FrameSizeForDpi(kDrawnStyle, kMainExStyle, dpi);
    return ProgressGeometryFor(dpi, {design.cx, design.cy}, {frame.cx, frame.cy});
}

// Centred on the screen, halved by an unsigned shift.
int Centred(int screen, int size) { return static_cast<int>(static_cast<unsigned>(screen - size) >> 1); }

// Runs `change` on a control of this thread with its painting off, then has
// the control painted once the thread is idle: a control that paints itself
// within the change would otherwise hold the main thread, which waits for
// the change to be made.
template <typename Change>
void ChangeThenPaintLater(HWND control, Change change) {
    ::SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    change();
    ::SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(control, nullptr, TRUE);
}

// The progress bar class lives in comctl32, which is loaded from the system
// folder on first use and kept.
void InitCommonControlsOnce() {
    static const bool done = [] {
        HMODULE comctl = platform::LoadSystemLibrary("comctl32.dll");
        if (!comctl) return false;
        using InitExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto initEx = platform::FindFunction<InitExFn>(comctl, "InitCommonControlsEx");
        if (!initEx) return false;
        INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS};
        return initEx(&init) != FALSE;
    }();
    (void)done;  // without the class the bar is simply missing
}

}  // namespace

ProgressWindow::ProgressWindow() : ready_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

bool ProgressWindow::ThreadRunning() const {
    return thread_ && ::WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT;
}

bool ProgressWindow::WaitForWindow() {
    if (created_) return true;
    if (!thread_ || !ready_) return false;
    const HANDLE events[] = {ready_.get(), thread_.get()};
    ::WaitForMultipleObjects(2, events, FALSE, kWindowWaitMs);
    return created_;
}

void ProgressWindow::ShowCreated(const std::wstring& caption, const std::wstring& text) {
    SetCaption(caption);
    SetText(text);
    ::SetWindowPos(window_, HWND_TOPMOST, x_, y_, width_, height_, SWP_SHOWWINDOW);
}

void ProgressWindow::Show(const std::wstring& caption, const std::wstring& text) {
    if (created_) return ShowCreated(caption, text);
    // A window that is still being made gets these texts once it exists.
    if (ThreadRunning()) {
        if (WaitForWindow()) ShowCreated(caption, text);
        return;
    }
    pendingCaption_ = caption;
    pendingText_ = text;
    if (ready_) ::ResetEvent(ready_.get());
    // Wait, bounded, for the window or the thread's end: calls that follow
    // (a text, the range) then meet a window that exists, or none at all,
    // never one half made.
    if (PlainWindow::Start(*this)) WaitForWindow();
}

void ProgressWindow::Hide() {
    ::SetWindowPos(window_, HWND_TOPMOST, x_, y_, width_, height_, SWP_HIDEWINDOW);
}

void ProgressWindow::SetCaption(const std::wstring& text) {
    // The window thread reads the pending caption while it makes the window.
    if (!created_ && ThreadRunning()) WaitForWindow();
    if (created_) ::SetWindowTextW(window_, text.c_str());
    else if (!ThreadRunning()) pendingCaption_ = text;
}

void ProgressWindow::SetText(const std::wstring& text) {
    // Handed to the window's thread without waiting for it, like the
    // position: the text is left for that thread, which takes it when it
    // serves the message, before any later call of the main thread.  The
    // message carries no pointer, so one from elsewhere only shows the
    // newest text again.  No window yet: no effect.
    const HWND window = window_;
    if (!window) return;
    delete labelText_.exchange(new std::wstring(text));
    if (!::SendNotifyMessageW(window, kSetTextMessage, 0, 0)) delete labelText_.exchange(nullptr);
}

void ProgressWindow::SetMax(int n) {
    if (!WaitForWindow()) return;  // no window: the installation goes on without one
    for (int i = 0; i < kSetMaxTries; ++i) {
        const HWND bar = bar_;
        ::SendMessageA(bar, PBM_SETRANGE32, 0, n);
        if (static_cast<int>(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0)) == n) return;
    }
}

void ProgressWindow::SetPosition(int position) {
    // Handed to the window's thread without waiting for it: the position is
    // a number, and the main thread needs no answer.  Messages sent to a
    // thread are served in the order they were sent, so every later call of
    // the main thread (a text, a hide, a read of the bar) finds the position
    // set.  The window's thread paints the bar once it is idle, while the
    // main thread writes the next file or sleeps: the bar paints itself
    // within PBM_SETPOS, and under Wine that painting took longer than
    // writing the file.
    ::SendNotifyMessageW(window_, kSetPositionMessage, static_cast<WPARAM>(position), 0);
}

bool PlainWindow::Start(ProgressWindow& owner) {
    auto plain = std::unique_ptr<PlainWindow>(new PlainWindow(owner));
    HANDLE thread = ::CreateThread(nullptr, 0, ThreadProc, plain.get(), 0, nullptr);
    if (!thread) return false;
    plain.release();  // the thread owns it now
    owner.thread_.reset(thread);
    return true;
}

DWORD WINAPI PlainWindow::ThreadProc(void* self) {
    std::unique_ptr<PlainWindow> plain(static_cast<PlainWindow*>(self));
    ProgressWindow& owner = plain->owner_;
    try {
        plain->Execute();
    } catch (...) {
        // Nothing may leave the thread; the setup goes on without the window.
    }
    // The window is gone (or never came): a later Show starts a new one.
    owner.created_ = false;
    owner.window_ = nullptr;
    owner.label_ = nullptr;
    owner.bar_ = nullptr;
    if (owner.ready_) ::SetEvent(owner.ready_.get());
    return 0;
}

LRESULT CALLBACK PlainWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrA(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_CREATE: {
            auto* owner = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
            if (!owner) return 0;
            const HINSTANCE instance = ::GetModuleHandleA(nullptr);
            const forms::Bounds& label = owner->geometry_.layout.items[kProgressLabelItem].bounds;
            const forms::Bounds& bar = owner->geometry_.layout.items[kProgressBarItem].bounds;
            owner->label_ = ::CreateWindowExW(0, L"STATIC", owner->pendingText_.c_str(), kChildStyle,
                                              label.left, label.top, label.width, label.height, window,
                                              nullptr, instance, nullptr);
            owner->bar_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", kChildStyle | WS_THICKFRAME, bar.left,
                                            bar.top, bar.width, bar.height, window, nullptr, instance, nullptr);
            return 0;
        }
        case kDpiChangedMessage: {
            auto* owner = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
            if (owner) LayOut(*owner, window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        case kSetPositionMessage: {
            auto* owner = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
            const HWND bar = owner ? owner->bar_.load() : nullptr;
            if (!bar) return 0;
            ChangeThenPaintLater(bar, [bar, wParam] { ::SendMessageW(bar, PBM_SETPOS, wParam, 0); });
            return 0;
        }
        case kSetTextMessage: {
            auto* owner = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
            const HWND label = owner ? owner->label_.load() : nullptr;
            if (!label) return 0;
            // Taken, not copied: the main thread may leave a newer one meanwhile.
            const std::unique_ptr<std::wstring> text(owner->labelText_.exchange(nullptr));
            if (text)
                ChangeThenPaintLater(label, [label, &text] { ::SetWindowTextW(label, text->c_str()); });
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void PlainWindow::LayOut(ProgressWindow& owner, HWND window, int dpi, const RECT* at) {
    owner.geometry_ = GeometryFor(dpi);
    const ProgressGeometry& g = owner.geometry_;
    owner.width_ = g.outerWidth;
    owner.height_ = g.outerHeight;
    if (at) {
        owner.x_ = at->left;
        owner.y_ = at->top;
    } else {
        owner.x_ = Centred(::GetSystemMetrics(SM_CXSCREEN), g.outerWidth);
        owner.y_ = Centred(::GetSystemMetrics(SM_CYSCREEN), g.outerHeight);
    }
    if (!window) return;
    ::SetWindowPos(window, nullptr, owner.x_, owner.y_, g.outerWidth, g.outerHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame Windows draws differs from the one the DPI functions
    // describe, the client area is made right by the difference.
    RECT client;
    ::GetClientRect(window, &client);
    if (client.right != g.layout.client.width || client.bottom != g.layout.client.height) {
        owner.width_ = g.outerWidth + g.layout.client.width - client.right;
        owner.height_ = g.outerHeight + g.layout.client.height - client.bottom;
        ::SetWindowPos(window, nullptr, owner.x_, owner.y_, owner.width_, owner.height_,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& [control, item] : {std::pair{owner.label_.load(), kProgressLabelItem},
                                        std::pair{owner.bar_.load(), kProgressBarItem}}) {
        const forms::Bounds& b = g.layout.items[item].bounds;
        if (control) ::MoveWindow(control, b.left, b.top, b.width, b.height, TRUE);
    }
}

void PlainWindow::Execute() {
    // Sized for the session's DPI, where the window is made (the primary
    // monitor's centre); again below if its monitor has another.
    LayOut(owner_, nullptr, platform::SystemDpi(), nullptr);
    InitCommonControlsOnce();

    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = kClassStyle;
    cls.lpfnWndProc = WindowProc;
    cls.cbClsExtra = 4;
    cls.cbWndExtra = 4;
    cls.hInstance = instance;
    cls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    cls.lpszClassName = kProgressClassNameW;
    // A second window thread (after the first window was lost) finds the class there.
    if (!::RegisterClassExW(&cls) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;

    const HWND window = ::CreateWindowExW(kMainExStyle, kProgressClassNameW,
                                          owner_.pendingCaption_.c_str(), kMainStyle, owner_.x_,
                                          owner_.y_, owner_.width_, owner_.height_, nullptr,
                                          nullptr, instance, &owner_);
    if (!window) return;
    if (const int dpi = platform::WindowDpi(window); dpi != platform::SystemDpi())
        LayOut(owner_, window, dpi, nullptr);
    owner_.window_ = window;
    owner_.created_ = true;
    if (owner_.ready_) ::SetEvent(owner_.ready_.get());
    ::ShowWindow(window, SW_SHOWNORMAL);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

ProgressWindow& Progress() {
    // Never destroyed: the window thread may still run while the process ends.
    static ProgressWindow* const window = new ProgressWindow;
    return *window;
}

}  // namespace kelo::ui
