// Presses a button of a dialog of this process from another thread: the
// folder browser runs its own modal loop, so a test cannot reach it from
// the thread that opened it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace kelo::testing {

// The text of the selected item of the dialog's tree (the folder browser's
// folder tree), "" when there is none.
inline std::string SelectedTreeText(HWND dialog) {
    HWND tree = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) WINAPI -> BOOL {
            char name[32] = "";
            ::GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, "SysTreeView32") != 0) return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tree));
    if (!tree) return "";
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return "";
    char text[MAX_PATH] = "";
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = MAX_PATH;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

// Waits (up to `timeoutMs`) for a visible dialog ("#32770") of this process
// and, when given, until `ready` holds for it; runs `inspect` on it, then
// sends it WM_COMMAND with `buttonId`.
class DialogPresser {
public:
    DialogPresser(int buttonId, std::function<void(HWND)> inspect = {},
                  std::function<bool(HWND)> ready = {}, DWORD timeoutMs = 10000)
        : thread_([this, buttonId, inspect, ready, timeoutMs] {
              const DWORD start = ::GetTickCount();
              while (::GetTickCount() - start < timeoutMs) {
                  if (HWND dialog = FindDialog()) {
                      // the browser fills its tree after it shows
                      while (ready && !ready(dialog) && ::GetTickCount() - start < timeoutMs)
                          ::Sleep(50);
                      ready_ = !ready || ready(dialog);
                      ::Sleep(100);
                      if (inspect) inspect(dialog);
                      found_ = true;
                      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
                      return;
                  }
                  ::Sleep(50);
              }
          }) {}
    ~DialogPresser() {
        if (thread_.joinable()) thread_.join();
    }
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }
    bool Found() const { return found_; }
    // Whether `ready` held before the button was pressed.
    bool WasReady() const { return ready_; }

private:
    static HWND FindDialog() {
        struct Search {
            HWND found = nullptr;
        } search;
        ::EnumWindows(
            [](HWND window, LPARAM data) WINAPI -> BOOL {
                char name[16] = "";
                ::GetClassNameA(window, name, sizeof name);
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                if (lstrcmpA(name, "#32770") == 0 && process == ::GetCurrentProcessId() &&
                    ::IsWindowVisible(window)) {
                    reinterpret_cast<Search*>(data)->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::atomic<bool> found_{false};
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

}  // namespace kelo::testing
