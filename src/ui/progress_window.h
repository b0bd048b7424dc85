// The progress window shown while files are written: a small always-on-top
// window with a title, one line of text and a progress bar, on a thread of
// its own with its own message loop (the main thread writes files and
// sleeps between them).
//
// The main thread drives it only through window calls that Windows carries
// to the window thread.  The per-file calls, SetText and SetPosition, do not
// wait for that thread to serve them; the main thread's later calls find
// them served, as messages sent to a thread are served in the order they
// were sent.  The first Show starts the thread (`PlainWindow`), which
// makes the window with the caption and text given to that Show; the window
// is then hidden and shown again as the lists come and go, and ends with
// the process.  SetMax is where the main thread waits for the window
// to exist; that wait is bounded (kWindowWaitMs), and when the window cannot
// be made the calls go on without effect and the installation carries on
// without a window.  A null text stands for the empty string.  The window
// and its label are Unicode windows, so a caption of any language shows
// whatever the system's code page.
//
// The window is drawn for its monitor's DPI: its client area and controls
// are their layout at 96 DPI (408 x 76 outside) scaled, and laid out again
// when Windows moves it to a monitor of another scale.
#pragma once

#include "platform/unique_handle.h"
#include "ui/progress_layout.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace kelo::ui {

inline constexpr char kProgressClassName[] = "PlainWindow";
inline constexpr wchar_t kProgressClassNameW[] = L"PlainWindow";
// How long the main thread waits for the window thread to make its window.
inline constexpr DWORD kWindowWaitMs = 5000;

// An instance must live as long as its window thread, which is to the end
// of the process: Progress() is never destroyed.
class ProgressWindow {
public:
    ProgressWindow();
    // The window thread is not stopped: it ends with the process.
    ~ProgressWindow() { delete labelText_.exchange(nullptr); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows the window with this caption and text, at the centre, topmost;
    // the first call starts the window thread.
    void Show(const std::wstring& caption, const std::wstring& text);
    void Hide();
    void SetCaption(const std::wstring& text);
    // Sets the line of text; before the window exists this has no effect.
    void SetText(const std::wstring& text);
    // Gives the bar the range 0..n, waiting (bounded) for the bar to exist.
    void SetMax(int n);
    void SetPosition(int position);

    // For tests and for the window thread.
    bool Created() const noexcept { return created_.load(); }
    HWND Window() const noexcept { return window_.load(); }
    HWND Label() const noexcept { return label_.load(); }
    HWND Bar() const noexcept { return bar_.load(); }

private:
    friend class PlainWindow;

    bool ThreadRunning() const;
    // Waits, bounded, until the window exists or the thread has ended.
    bool WaitForWindow();
    void ShowCreated(const std::wstring& caption, const std::wstring& text);

    std::atomic<bool> created_{false};
    std::atomic<HWND> window_{nullptr};
    std::atomic<HWND> label_{nullptr};
    std::atomic<HWND> bar_{nullptr};
    std::atomic<int> x_{0};
    std::atomic<int> y_{0};
    std::atomic<int> width_{kProgressWidth};
    std::atomic<int> height_{kProgressHeight};
    // The label's and the bar's places, for the window thread as it makes them.
    ProgressGeometry geometry_{kProgressWidth, kProgressHeight, {}};
    // Written before the thread starts, read by it when it makes the window.
    std::wstring pendingCaption_;
    std::wstring pendingText_;
    // The newest line of text that the main thread left for the window's
    // thread; whichever thread takes it out owns it.
    std::atomic<std::wstring*> labelText_{nullptr};
    platform::UniqueKernelHandle ready_;   // set when the window exists or the thread gives up
    platform::UniqueKernelHandle thread_;
};

// The thread of the progress window: constructing it starts the thread,
// and the object frees itself when the thread ends.  The thread body makes
// the window and runs its message loop; no exception leaves it.
class PlainWindow {
public:
    // False when the thread could not be started (the object is then gone).
    [[nodiscard]] static bool Start(ProgressWindow& owner);

private:
    explicit PlainWindow(ProgressWindow& owner) : owner_(owner) {}
    static DWORD WINAPI ThreadProc(void* self);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Execute();
    // Sizes the window and its controls for `dpi`; with `at`, there.
    static void LayOut(ProgressWindow& owner, HWND window, int dpi, const RECT* at);

    ProgressWindow& owner_;
};

// The one progress window of the installer.
ProgressWindow& Progress();

}  // namespace kelo::ui
