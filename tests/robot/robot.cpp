// The test robot: finds the installer's top-level windows and message boxes,
// reports their texts, and clicks, types and presses keys for a scenario.
//
//   robot windows                          list visible top-level windows
//   robot wait    SELECTOR [--timeout MS]  wait for a window, print it
//   robot gone    SELECTOR [--timeout MS]  wait until no such window is left
//   robot dump    SELECTOR                 the window and all its controls
//   robot box     [--timeout MS]           wait for a message box, print it
//   robot click   SELECTOR --id N | --text T [--gone]  press a button or check
//                                          box, and wait until the press shows
//                                          (see below)
//   robot painted SELECTOR [--timeout MS]  wait until the window is on screen as
//                                          drawn (visible, answering, nothing left
//                                          to paint), print it
//   robot settext SELECTOR --id N TEXT     set a control's text
//   robot key     SELECTOR [--id N] VK     press a virtual key (27 = Esc)
//   robot close   SELECTOR                 the close box (WM_SYSCOMMAND SC_CLOSE)
//   robot files   FOLDER                   the names in a folder, one a line
//   robot regvalue KEY NAME                a string value under HKEY_LOCAL_MACHINE
//                                          (native view)
//   robot keytime ROOT\\KEY                  a key's last-write time, in 100 ns
//                                          ticks (ROOT: HKLM, HKCU or HKU;
//                                          native view)
//
// SELECTOR: --class NAME and/or --title TEXT (exact), --exe FILE.EXE to take
// only windows of that program, --hwnd H (as printed) for that one window.  A message box is class "#32770"; `box` is
// short for `wait --class #32770` that also prints the message and buttons.
//
// A click is posted, so that the robot stays free when it opens a modal box;
// `click` then waits (up to --timeout) until the press shows: the window or
// one of its controls changed (shown, enabled, checked, text), the window
// went, or a window of its thread came or went.  Then it waits until the
// window's thread takes messages again, so that the handler of the press has
// ended (or opened a modal box) before the next command reads or sends
// anything: a sent message would otherwise overtake the posted press.  A
// press that changes nothing in time fails ("the click changed nothing").
// With --gone it waits instead until the window has gone (a box answered).
//
// Texts are read with the W functions and printed as UTF-8, one line per
// window or control: kind, handle, id, class, flags and the text in quotes,
// with CR, LF, quotes and backslashes escaped.  Exit code 0 on success, 1
// when nothing was found in time, 2 for a wrong command line; every failure
// says "robot: ..." or "usage: robot ..." on stderr, so that a caller can
// tell it from a robot that Wine did not start.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Selector {
    std::wstring className;
    std::wstring title;
    std::wstring exe;
    HWND hwnd = nullptr;
    bool any() const { return !className.empty() || !title.empty() || !exe.empty() || hwnd; }
};

struct Options {
    Selector selector;
    DWORD timeoutMs = 10000;
    int id = -1;
    std::wstring text;
    bool untilGone = false;
    std::vector<std::wstring> rest;
};

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

std::string Quoted(const std::wstring& text) {
    std::string out = "\"";
    for (char c : Utf8(text)) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::wstring ClassOf(HWND w) {
    wchar_t name[256] = L"";
    GetClassNameW(w, name, 256);
    return name;
}

// WM_GETTEXT with a time-out: works across processes for every control.
// False when the window's thread did not answer in time.
bool ReadText(HWND w, DWORD timeoutMs, std::wstring& text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &length))
        return false;
    text.assign(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, timeoutMs, &copied))
        return false;
    text.resize(wcslen(text.c_str()));
    return true;
}

std::wstring TextOf(HWND w) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(wcslen(text.c_str()));
    return text;
}

std::wstring ExeOf(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return L"";
    wchar_t path[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

bool Matches(HWND w, const Selector& s) {
    if (!IsWindowVisible(w)) return false;
    if (s.hwnd && w != s.hwnd) return false;
    if (!s.className.empty() && _wcsicmp(ClassOf(w).c_str(), s.className.c_str()) != 0) return false;
    if (!s.title.empty() && TextOf(w) != s.title) return false;
    if (!s.exe.empty() && _wcsicmp(ExeOf(w).c_str(), s.exe.c_str()) != 0) return false;
    return true;
}

struct Search {
    const Selector* selector;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND w, LPARAM p) {
    auto* search = reinterpret_cast<Search*>(p);
    if (Matches(w, *search->selector)) search->found.push_back(w);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

std::vector<HWND> TopLevel(const Selector& s) {
    Search search{&s, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND WaitFor(const Selector& s, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        auto found = TopLevel(s);
        if (!found.empty()) return found.front();
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        Sleep(50);
    }
}

void PrintWindow(HWND w, const char* kind) {
    RECT r{};
    GetWindowRect(w, &r);
    LONG style = GetWindowLongW(w, GWL_STYLE);
    LONG exStyle = GetWindowLongW(w, GWL_EXSTYLE);
    std::printf("%s hwnd=%p id=%d class=%s visible=%d enabled=%d", kind, static_cast<void*>(w),
                static_cast<int>(GetDlgCtrlID(w)), Quoted(ClassOf(w)).c_str(),
                IsWindowVisible(w) ? 1 : 0, IsWindowEnabled(w) ? 1 : 0);
    std::printf(" rect=%ld,%ld,%ld,%ld style=0x%08lX exstyle=0x%08lX", r.left, r.top,
                r.right - r.left, r.bottom - r.top, static_cast<unsigned long>(style),
                static_cast<unsigned long>(exStyle));
    if (_wcsicmp(ClassOf(w).c_str(), L"Button") == 0) {
        DWORD_PTR state = 0;
        SendMessageTimeoutW(w, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
        std::printf(" checked=%d", static_cast<int>(state));
    }
    if (std::string(kind) == "window") {
        RECT client{};
        GetClientRect(w, &client);
        std::printf(" client=%ld,%ld exe=%s", client.right, client.bottom, Quoted(ExeOf(w)).c_str());
    }
    std::printf(" text=%s\n", Quoted(TextOf(w)).c_str());
}

void Dump(HWND w) {
    PrintWindow(w, "window");
    for (HWND c : Children(w)) PrintWindow(c, "control");
}

// What a press can change, as another process sees it: the windows of the
// pressed window's thread, the window and its controls, each shown and
// enabled or not (read without the thread's help), and the controls' texts
// and check states (which the thread must answer; one that does not answer
// in time is unknown and compares with nothing).
struct Entry {
    HWND window;
    std::wstring flags;
    bool messagesRead;
    std::wstring messages;
};
using Seen = std::vector<Entry>;

std::wstring Flags(HWND w) {
    return std::wstring(IsWindowVisible(w) ? L"v" : L"-") + (IsWindowEnabled(w) ? L"e" : L"-");
}

BOOL CALLBACK CollectThreadWindow(HWND w, LPARAM p) {
    if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

Seen Look(HWND w, DWORD threadId, bool withMessages) {
    Seen seen;
    std::vector<HWND> tops;
    EnumThreadWindows(threadId, CollectThreadWindow, reinterpret_cast<LPARAM>(&tops));
    for (HWND top : tops) seen.push_back({top, L"top", true, L""});
    if (!IsWindow(w)) return seen;
    seen.push_back({w, Flags(w), true, L""});
    for (HWND c : Children(w)) {
        Entry entry{c, Flags(c), true, L""};
        if (withMessages) {
            entry.messagesRead = ReadText(c, 500, entry.messages);
            if (entry.messagesRead && _wcsicmp(ClassOf(c).c_str(), L"Button") == 0) {
                DWORD_PTR state = 0;
                entry.messagesRead =
                    SendMessageTimeoutW(c, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 500, &state) != 0;
                entry.messages += L"|" + std::to_wstring(state);
            }
        }
        seen.push_back(entry);
    }
    return seen;
}

bool Changed(const Seen& before, const Seen& now) {
    if (before.size() != now.size()) return true;
    for (size_t i = 0; i < now.size(); ++i) {
        const Entry& a = before[i];
        const Entry& b = now[i];
        if (a.window != b.window || a.flags != b.flags) return true;
        if (a.messagesRead && b.messagesRead && a.messages != b.messages) return true;
    }
    return false;
}

// Waits until the window's thread takes messages again: a sent message is
// answered only between two messages the thread handles.
bool Answers(HWND w, DWORD timeoutMs) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored) != 0;
}

// What was seen before a press: without and with the thread's answers.
struct Before {
    Seen shown;
    Seen read;
};

Before LookBefore(HWND window, DWORD threadId) {
    return {Look(window, threadId, false), Look(window, threadId, true)};
}

// A press in `window` shows within the time-out: what needs no answer of
// the window's thread is looked at first.
bool PressShows(HWND window, const Before& before, DWORD threadId, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (Changed(before.shown, Look(window, threadId, false)) ||
            Changed(before.read, Look(window, threadId, true))) {
            // (a window that went or hid is closing: its thread may not
            // take messages again)
            if (IsWindow(window) && IsWindowVisible(window)) Answers(window, 2000);
            return true;
        }
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
}

// Nothing of the window or its controls is left to paint.
bool NothingToPaint(HWND w) {
    if (GetUpdateRect(w, nullptr, FALSE)) return false;
    for (HWND c : Children(w))
        if (IsWindowVisible(c) && GetUpdateRect(c, nullptr, FALSE)) return false;
    return true;
}

HWND FindControl(HWND parent, const Options& o) {
    for (HWND c : Children(parent)) {
        if (o.id >= 0 && GetDlgCtrlID(c) == o.id) return c;
        if (o.id < 0 && !o.text.empty()) {
            std::wstring t = TextOf(c);
            std::wstring plain;  // "&Next" matches "Next"
            for (wchar_t ch : t)
                if (ch != L'&') plain += ch;
            if (t == o.text || plain == o.text) return c;
        }
    }
    return nullptr;
}

int Usage() {
    std::fprintf(stderr, "usage: robot windows|wait|gone|dump|box|click|painted|settext|key|close|files|regvalue|keytime ...\n");
    return 2;
}

bool ParseOptions(int argc, wchar_t** argv, int first, Options& o) {
    for (int i = first; i < argc; ++i) {
        std::wstring a = argv[i];
        auto next = [&](std::wstring& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::wstring value;
        if (a == L"--class") { if (!next(o.selector.className)) return false; }
        else if (a == L"--title") { if (!next(o.selector.title)) return false; }
        else if (a == L"--exe") { if (!next(o.selector.exe)) return false; }
        else if (a == L"--hwnd") {
            if (!next(value)) return false;
            o.selector.hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoull(value.c_str(), nullptr, 16)));
        }
        else if (a == L"--timeout") { if (!next(value)) return false; o.timeoutMs = wcstoul(value.c_str(), nullptr, 10); }
        else if (a == L"--id") { if (!next(value)) return false; o.id = static_cast<int>(wcstol(value.c_str(), nullptr, 0)); }
        else if (a == L"--text") { if (!next(o.text)) return false; }
        else if (a == L"--gone") o.untilGone = true;
        else o.rest.push_back(a);
    }
    return true;
}

}  // namespace

int main() {
    int argc = 0;
    // Wide arguments: Wine converts the scripts' UTF-8 for us.
    wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return Usage();
    std::wstring command = wargv[1];
    Options o;
    if (!ParseOptions(argc, wargv, 2, o)) return Usage();

    if (command == L"windows") {
        for (HWND w : TopLevel(o.selector)) PrintWindow(w, "window");
        return 0;
    }
    if (command == L"box") {
        Selector s = o.selector;
        s.className = L"#32770";
        HWND w = WaitFor(s, o.timeoutMs);
        if (!w) {
            std::fprintf(stderr, "robot: no message box\n");
            return 1;
        }
        // A box is found as soon as it shows; on a slow machine its texts
        // may still be on their way: read them until the message is there
        // and two reads agree.
        std::wstring caption, text;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(100)) {
            HWND message = GetDlgItem(w, 0xFFFF);
            std::wstring nowCaption = TextOf(w), nowText = message ? TextOf(message) : L"";
            if (!nowText.empty() && nowCaption == caption && nowText == text) break;
            caption = nowCaption;
            text = nowText;
        }
        std::printf("caption=%s\n", Quoted(caption).c_str());
        std::printf("message=%s\n", Quoted(text).c_str());
        std::string buttons;
        for (HWND c : Children(w))
            if (_wcsicmp(ClassOf(c).c_str(), L"Button") == 0 && IsWindowVisible(c))
                buttons += (buttons.empty() ? "" : ",") + std::to_string(GetDlgCtrlID(c));
        std::printf("buttons=%s\n", buttons.c_str());
        std::printf("exstyle=0x%08lX\n", static_cast<unsigned long>(GetWindowLongW(w, GWL_EXSTYLE)));
        std::printf("hwnd=%p\n", static_cast<void*>(w));
        return 0;
    }
    if (command == L"files") {
        // Names as Windows gives them to a program of any language.
        if (o.rest.empty()) return Usage();
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((o.rest[0] + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "robot: cannot list the folder\n");
            return 1;
        }
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") std::printf("%s\n", Utf8(name).c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return 0;
    }
    if (command == L"regvalue") {
        if (o.rest.size() < 2) return Usage();
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, o.rest[0].c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
            ERROR_SUCCESS) {
            std::fprintf(stderr, "robot: no such key\n");
            return 1;
        }
        wchar_t value[1024] = L"";
        DWORD size = sizeof value - sizeof(wchar_t), type = 0;
        const LSTATUS status = RegQueryValueExW(key, o.rest[1].c_str(), nullptr, &type,
                                                reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            std::fprintf(stderr, "robot: no such string value\n");
            return 1;
        }
        value[size / sizeof(wchar_t)] = L'\0';
        std::printf("%s\n", Utf8(value).c_str());
        return 0;
    }
    if (command == L"keytime") {
        if (o.rest.empty()) return Usage();
        const std::wstring& full = o.rest[0];
        const size_t slash = full.find(L'\\');
        const std::wstring rootName = full.substr(0, slash);
        const std::wstring path = slash == std::wstring::npos ? L"" : full.substr(slash + 1);
        HKEY root = _wcsicmp(rootName.c_str(), L"HKLM") == 0   ? HKEY_LOCAL_MACHINE
                    : _wcsicmp(rootName.c_str(), L"HKCU") == 0 ? HKEY_CURRENT_USER
                    : _wcsicmp(rootName.c_str(), L"HKU") == 0  ? HKEY_USERS
                                                               : nullptr;
        if (!root) return Usage();
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
            std::fprintf(stderr, "robot: no such key\n");
            return 1;
        }
        FILETIME written{};
        const LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, &written);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            std::fprintf(stderr, "robot: the key's time cannot be read\n");
            return 1;
        }
        std::printf("%llu\n", (static_cast<unsigned long long>(written.dwHighDateTime) << 32) |
                                  written.dwLowDateTime);
        return 0;
    }
    if (!o.selector.any()) return Usage();
    if (command == L"gone") {
        DWORD start = GetTickCount();
        while (!TopLevel(o.selector).empty()) {
            if (GetTickCount() - start >= o.timeoutMs) {
                std::fprintf(stderr, "robot: the window is still there\n");
                return 1;
            }
            Sleep(50);
        }
        return 0;
    }
    HWND w = WaitFor(o.selector, o.timeoutMs);
    if (!w) {
        std::fprintf(stderr, "robot: no such window\n");
        return 1;
    }
    if (command == L"wait") { PrintWindow(w, "window"); return 0; }
    if (command == L"dump") { Dump(w); return 0; }
    if (command == L"close") {
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (command == L"click") {
        HWND c = FindControl(w, o);
        if (!c) { std::fprintf(stderr, "robot: no such control\n"); return 1; }
        bool pushButton = (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
        const DWORD threadId = GetWindowThreadProcessId(w, nullptr);
        // The handler of an earlier press has ended before this one is judged.
        Answers(w, 2000);
        const Before before = LookBefore(w, threadId);
        if (_wcsicmp(ClassOf(w).c_str(), L"#32770") == 0 && pushButton) {
            // A message box closes on WM_COMMAND from its button; posting it
            // keeps the robot free when the click opens another modal box.
            PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED), reinterpret_cast<LPARAM>(c));
        } else {
            PostMessageW(c, BM_CLICK, 0, 0);
        }
        if (o.untilGone) {
            for (const DWORD start = GetTickCount(); IsWindow(w) && IsWindowVisible(w); Sleep(20)) {
                if (GetTickCount() - start >= o.timeoutMs) {
                    std::fprintf(stderr, "robot: the window is still there after the click\n");
                    return 1;
                }
            }
            return 0;
        }
        if (!PressShows(w, before, threadId, o.timeoutMs)) {
            std::fprintf(stderr, "robot: the click changed nothing\n");
            return 1;
        }
        return 0;
    }
    if (command == L"painted") {
        // Shown and answering, then nothing left to paint; one more answer
        // after that, since Wine puts what was painted on the screen when the
        // thread next waits for messages.
        // A window that went meanwhile (a progress window before the wizard)
        // gives way to the next that matches.
        for (DWORD start = GetTickCount();; Sleep(20)) {
            if (!IsWindowVisible(w)) {
                auto found = TopLevel(o.selector);
                if (!found.empty()) w = found.front();
            }
            if (IsWindowVisible(w) && Answers(w, 2000) && NothingToPaint(w) && Answers(w, 2000)) {
                PrintWindow(w, "window");
                return 0;
            }
            if (GetTickCount() - start >= o.timeoutMs) {
                std::fprintf(stderr, "robot: the window was not painted in time\n");
                return 1;
            }
        }
    }
    if (command == L"settext") {
        HWND c = FindControl(w, o);
        if (!c) { std::fprintf(stderr, "robot: no such control\n"); return 1; }
        if (o.rest.empty()) return Usage();
        DWORD_PTR ignored;
        std::wstring now;
        if (!SendMessageTimeoutW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(o.rest[0].c_str()),
                                 SMTO_ABORTIFHUNG, 2000, &ignored) ||
            !ReadText(c, 2000, now) || now != o.rest[0]) {
            std::fprintf(stderr, "robot: the text was not taken\n");
            return 1;
        }
        return 0;
    }
    if (command == L"key") {
        if (o.rest.empty()) return Usage();
        HWND target = (o.id >= 0 || !o.text.empty()) ? FindControl(w, o) : w;
        if (!target) { std::fprintf(stderr, "robot: no such control\n"); return 1; }
        WPARAM vk = wcstoul(o.rest[0].c_str(), nullptr, 0);
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
        return 0;
    }
    return Usage();
}
