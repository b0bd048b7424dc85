#include "ui/progress_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace kelo::ui {
namespace {

using forms::Bounds;

std::string TextOf(HWND window) {
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

RECT RectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

TEST(ProgressWindow, FirstShowMakesTheWindowOnItsOwnThread) {
    ProgressWindow& progress = Progress();
    progress.SetText(L"before");  // no window yet: no effect
    progress.Show(L"Kelo 2.8.6d.84 files copying...", L"");
    progress.SetPosition(0);
    progress.SetMax(17);

    ASSERT_TRUE(progress.Created());
    const HWND window = progress.Window();
    EXPECT_NE(::GetWindowThreadProcessId(window, nullptr), ::GetCurrentThreadId());
    EXPECT_EQ(ClassOf(window), "PlainWindow");
    EXPECT_EQ(TextOf(window), "Kelo 2.8.6d.84 files copying...");
    EXPECT_EQ(TextOf(progress.Label()), "");
    EXPECT_EQ(ClassOf(progress.Bar()), "msctls_progress32");
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::GetWindowLongA(window, GWL_EXSTYLE) & 0x20009, 0x20009);

    const RECT r = RectOf(window);
    EXPECT_EQ(r.right - r.left, 408);
    EXPECT_EQ(r.bottom - r.top, 76);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - 408) / 2);
    EXPECT_EQ(r.top, (::GetSystemMetrics(SM_CYSCREEN) - 76) / 2);

    EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETRANGE, FALSE, 0), 17);
    progress.SetPosition(17);
    EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETPOS, 0, 0), 17);
}

Bounds ClientBoundsOf(HWND control) {
    RECT r = RectOf(control);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TEST(ProgressWindow, MovedToAMonitorOfAnotherScaleItIsLaidOutAgainWhereWindowsSuggests) {
    ProgressWindow& progress = Progress();
    progress.Show(L"Kelo", L"file");
    progress.SetMax(3);
    ASSERT_TRUE(progress.Created());
    const HWND window = progress.Window();
    RECT client96;
    ::GetClientRect(window, &client96);

    // Windows sends the new DPI and where the window should go.
    RECT suggested{40, 30, 40 + 816, 30 + 152};
    ::SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_NEAR(client.right, 2 * client96.right, 1);
    EXPECT_NEAR(client.bottom, 2 * client96.bottom, 1);
    const RECT outer = RectOf(window);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(ClientBoundsOf(progress.Label()), (Bounds{4, 4, 798, 40}));
    EXPECT_EQ(ClientBoundsOf(progress.Bar()), (Bounds{4, 48, 800, 40}));
    // Hidden and shown again, it keeps the new size and place.
    progress.Hide();
    progress.Show(L"Kelo", L"next");
    EXPECT_EQ(RectOf(window).right - RectOf(window).left, outer.right - outer.left);
    EXPECT_EQ(RectOf(window).left, 40);

    RECT back{0, 0, 408, 76};
    ::SendMessageW(window, 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(RectOf(window).right - RectOf(window).left, 408);
    EXPECT_EQ(RectOf(window).bottom - RectOf(window).top, 76);
    EXPECT_EQ(ClientBoundsOf(progress.Bar()), (Bounds{2, 24, 400, 20}));
}

TEST(ProgressWindow, ShowAgainReplacesTextsAndHideHides) {
    ProgressWindow& progress = Progress();
    progress.Show(L"first", L"");
    progress.SetMax(2);
    progress.SetText(L"C:\\Kelo\\Kelo.exe");
    EXPECT_EQ(TextOf(progress.Label()), "C:\\Kelo\\Kelo.exe");

    progress.Hide();
    EXPECT_FALSE(::IsWindowVisible(progress.Window()));
    const HWND window = progress.Window();
    progress.Show(L"second", L"line");
    EXPECT_EQ(progress.Window(), window);  // the same window, not a new thread
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(TextOf(window), "second");
    EXPECT_EQ(TextOf(progress.Label()), "line");
    EXPECT_TRUE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    progress.Show(L"", L"");
    EXPECT_EQ(TextOf(window), "");
    EXPECT_EQ(TextOf(progress.Label()), "");
}

// The per-file calls do not wait for the window's thread, yet every later
// call of the main thread finds them served, in order: a read of the label
// or the bar right after, and the last of a quick run of files.
TEST(ProgressWindow, PerFileCallsAreServedBeforeTheNextCall) {
    ProgressWindow& progress = Progress();
    progress.Show(L"files", L"");
    progress.SetPosition(0);
    progress.SetMax(29);
    for (int k = 1; k <= 29; ++k) {
        const std::string path = "C:\\Kelo\\file" + std::to_string(k) + ".dll";
        progress.SetText(std::wstring(path.begin(), path.end()));
        progress.SetPosition(k);
        if (k % 7 == 0) {  // now and then, read back at once
            EXPECT_EQ(TextOf(progress.Label()), path);
            EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETPOS, 0, 0), k);
        }
    }
    progress.SetText(L"last");
    progress.SetPosition(29);
    progress.Hide();  // served after them
    EXPECT_FALSE(::IsWindowVisible(progress.Window()));
    EXPECT_EQ(TextOf(progress.Label()), "last");
    EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETPOS, 0, 0), 29);
}

// A module's caption and a path of another script show as they are,
// whatever the system's code page: the window and its label are Unicode.
TEST(ProgressWindow, TextsOfAnyScriptShowAsTheyAre) {
    ProgressWindow& progress = Progress();
    const std::wstring caption = L"\u6587\u4EF6\u590D\u5236...";  // Chinese
    const std::wstring line = L"C:\\\u041A\u0435\u043B\u043E\\\u30B1\u30ED.exe";
    progress.Show(caption, L"");
    progress.SetMax(1);
    progress.SetText(line);
    const auto wideText = [](HWND window) {
        wchar_t text[256] = L"";
        ::GetWindowTextW(window, text, 256);
        return std::wstring(text);
    };
    EXPECT_EQ(wideText(progress.Window()), caption);
    EXPECT_EQ(wideText(progress.Label()), line);
    EXPECT_TRUE(::IsWindowUnicode(progress.Window()));
    progress.Hide();
}

// A window that cannot be made (here the class name is taken by a class
// whose windows refuse to be created) does not hang the setup: SetMax
// returns and the other calls do nothing.
LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) return FALSE;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST(ProgressWindow, CarriesOnWithoutAWindowThatCannotBeMade) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = RefusingProc;
    cls.hInstance = ::GetModuleHandleA(nullptr);
    cls.lpszClassName = kProgressClassName;
    ASSERT_TRUE(::RegisterClassExA(&cls));

    ProgressWindow& progress = Progress();
    progress.Show(L"caption", L"");
    const DWORD start = ::GetTickCount();
    progress.SetMax(5);
    EXPECT_LT(::GetTickCount() - start, kWindowWaitMs);  // the thread's end ends the wait
    progress.SetPosition(3);
    progress.SetText(L"x");
    progress.Hide();
    EXPECT_FALSE(progress.Created());
    EXPECT_EQ(progress.Window(), nullptr);
}

}  // namespace
}  // namespace kelo::ui
