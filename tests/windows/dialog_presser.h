// Presses a button of a dialog of this process from another thread: the
// folder browser runs its own modal loop, so a test cannot reach it from
// the thread that opened it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace kelo::testing {

// Waits (up to `timeoutMs`) for a visible dialog ("#32770") of this process,
// runs `inspect` on it, then sends it WM_COMMAND with `buttonId`.
class DialogPresser {
public:
    DialogPresser(int buttonId, std::function<void(HWND)> inspect = {}, DWORD timeoutMs = 10000)
        : thread_([this, buttonId, inspect, timeoutMs] {
              const DWORD start = ::GetTickCount();
              while (::GetTickCount() - start < timeoutMs) {
                  if (HWND dialog = FindDialog()) {
                      ::Sleep(300);  // let the browser finish selecting its start folder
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

private:
    static HWND FindDialog() {
        struct Search {
            HWND found = nullptr;
        } search;
        ::EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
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
    std::thread thread_;
};

}  // namespace kelo::testing
