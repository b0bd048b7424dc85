// Shows the wizard's texts of one language module the way the wizard shows
// them: 8-bit text set with the "A" functions, Arial of 13 pixels whose
// character set is the low byte of the module's LangCharSet.  It prints what
// GDI made of that font and whether every character has a glyph, and keeps
// the window up for a screenshot.
//
//   module_viewer FILE.lng --codepage N [--charset C] [--seconds S]
//
// --codepage: the Windows code page the module is written in (to tell whether
//   the system's ANSI code page reads it the same way).
// --charset: try another character set than the module's own.
// --seconds: how long the window stays (default 0: print only, no window).
//   Once it is drawn, the viewer prints "painted", so that a screenshot need
//   not wait on a clock.
//
// Output, one fact per line:
//   locale LCID acp N
//   module FILE charset C
//   font FACE charset C      (the face name in UTF-8)
//   acp-reads-module yes|no
//   missing-glyphs N of M [first missing characters as U+XXXX]
// Exit code 0 when the module was read, 1 when it was not, 2 for a wrong
// command line.
#include "product/product_version.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const char kVersion[] = KELO_PRODUCT_VERSION_TEXT;

// The module's values by lowered key, first occurrence, lines up to the first
// blank one: enough for the well-formed shipped modules.
std::map<std::string, std::vector<std::string>> ReadEntries(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    auto blank = [](const std::string& line) {
        for (unsigned char c : line)
            if (c > 0x20) return false;
        return true;
    };
    std::map<std::string, std::vector<std::string>> entries;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '[') continue;
        std::string key = lines[i].substr(1, lines[i].find(']') - 1);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (entries.count(key)) continue;
        std::vector<std::string>& value = entries[key];
        value.push_back(lines[i + 1]);
        for (size_t j = i + 2; j < lines.size() && !blank(lines[j]); ++j) value.push_back(lines[j]);
    }
    return entries;
}

struct Texts {
    std::map<std::string, std::vector<std::string>> entries;
    std::string First(const char* key) const {
        auto it = entries.find(key);
        return it == entries.end() ? std::string() : it->second.front();
    }
    std::string Block(const char* key, bool skipFirst = false) const {
        auto it = entries.find(key);
        std::string joined;
        if (it == entries.end()) return joined;
        for (size_t i = skipFirst ? 1 : 0; i < it->second.size(); ++i)
            joined += (joined.empty() ? "" : "\r\n") + it->second[i];
        return joined;
    }
};

std::wstring Decode(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct Control {
    const char* className;
    std::string text;
    int x, y, width, height;
    DWORD style;
    HFONT font;
};

constexpr UINT_PTR kPaintedTimer = 2;

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kPaintedTimer) {
                // A timer message comes only when nothing else is waiting,
                // after the thread has gone idle once: by then Wine has put
                // what was painted on the screen.
                KillTimer(window, kPaintedTimer);
                std::printf("painted\n");
                std::fflush(stdout);
                return 0;
            }
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HFONT MakeFont(BYTE charset, int weight, BOOL italic) {
    return CreateFontA(-13, 0, 0, 0, weight, italic, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        int n = WideCharToMultiByte(CP_ACP, 0, wargv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(n > 0 ? n - 1 : 0, '\0');
        WideCharToMultiByte(CP_ACP, 0, wargv[i], -1, arg.data(), n, nullptr, nullptr);
        args.push_back(arg);
    }
    LocalFree(wargv);

    std::string path;
    UINT codePage = 0;
    int charsetOverride = -1;
    int seconds = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--codepage" && hasValue) codePage = std::atoi(args[++i].c_str());
        else if (args[i] == "--charset" && hasValue) charsetOverride = std::atoi(args[++i].c_str());
        else if (args[i] == "--seconds" && hasValue) seconds = std::atoi(args[++i].c_str());
        else if (path.empty()) path = args[i];
        else path.clear(), i = args.size();
    }
    if (path.empty() || codePage == 0) {
        std::fprintf(stderr, "usage: module_viewer FILE.lng --codepage N [--charset C] [--seconds S]\n");
        return 2;
    }

    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    Texts texts{ReadEntries(bytes)};
    BYTE charset = static_cast<BYTE>(charsetOverride >= 0 ? charsetOverride
                                                          : std::atoi(texts.First("langcharset").c_str()));

    // The wizard's texts, as the wizard fills them in.
    std::string progName = texts.First("progname");
    std::string title = Replace(texts.First("prelicence"), "%1", progName + " " + kVersion);
    std::vector<std::string> shown = {
        progName, title, texts.Block("prelicence", true), texts.Block("licencetext"),
        texts.First("postlicence"), texts.First("installoptions"), texts.First("kelofolder"),
        texts.Block("pathdemand"), texts.First("desktopshortcut"), texts.First("runafterinstall"),
        texts.First("cancel"), texts.First("next"), texts.First("soundquest"),
        texts.Block("olderfilever"), texts.First("filesinstall"), texts.First("installdone"),
        texts.First("uninstall")};

    HFONT font = MakeFont(charset, FW_NORMAL, FALSE);
    HFONT bold = MakeFont(charset, FW_BOLD, FALSE);
    HFONT italic = MakeFont(charset, FW_NORMAL, TRUE);

    // What GDI chose for that request, and whether it can draw every
    // character as the controls will hold it (decoded with the ANSI code page).
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t faceW[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, faceW);
    char face[LF_FACESIZE * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, faceW, -1, face, sizeof face, nullptr, nullptr);
    int realized = GetTextCharset(dc);
    std::wstring all;
    bool acpReadsModule = true;
    for (const std::string& text : shown) {
        std::wstring asShown = Decode(CP_ACP, text);
        acpReadsModule = acpReadsModule && asShown == Decode(codePage, text);
        all += asShown;
    }
    std::wstring visible;
    for (wchar_t c : all)
        if (c > L' ') visible += c;
    std::vector<WORD> glyphs(visible.size() + 1);
    GetGlyphIndicesW(dc, visible.c_str(), static_cast<int>(visible.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    int missing = 0;
    std::string firstMissing;
    for (size_t i = 0; i < visible.size(); ++i) {
        if (glyphs[i] != 0xFFFF) continue;
        if (++missing <= 5) {
            char code[16];
            std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(visible[i]));
            firstMissing += code;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    std::printf("locale %lu acp %u\n", static_cast<unsigned long>(GetUserDefaultLCID()), GetACP());
    std::printf("module %s charset %u\n", path.c_str(), charset);
    std::printf("font %s charset %d\n", face, realized);
    std::printf("acp-reads-module %s\n", acpReadsModule ? "yes" : "no");
    std::printf("missing-glyphs %d of %zu%s\n", missing, visible.size(), firstMissing.c_str());
    std::fflush(stdout);

    if (seconds > 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ViewerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "KeloModuleViewer";
        RegisterClassA(&wc);
        // The wizard's client area is 553 x 301; the options group and the
        // older-file question are shown below it for the same look.
        HWND window = CreateWindowExA(0, wc.lpszClassName, progName.c_str(),
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
                                      575, 640, nullptr, nullptr, wc.hInstance, nullptr);
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        std::vector<Control> controls = {
            {"STATIC", title, 64, 0, 489, 17, SS_CENTER, bold},
            {"STATIC", texts.Block("prelicence", true), 64, 24, 489, 41, SS_CENTER, font},
            {"EDIT", texts.Block("licencetext"), 8, 64, 537, 148,
             ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, italic},
            {"BUTTON", texts.First("postlicence"), 8, 232, 537, 17, BS_AUTOCHECKBOX, font},
            {"BUTTON", texts.First("cancel"), 8, 268, 113, 25, BS_PUSHBUTTON, font},
            {"BUTTON", texts.First("next"), 432, 268, 113, 25, BS_PUSHBUTTON, font},
            {"BUTTON", texts.First("installoptions"), 0, 304, 553, 150, BS_GROUPBOX, font},
            {"BUTTON", texts.First("desktopshortcut"), 8, 328, 540, 17, BS_AUTOCHECKBOX, font},
            {"BUTTON", texts.First("runafterinstall"), 8, 352, 540, 17, BS_AUTOCHECKBOX, font},
            {"STATIC", texts.First("kelofolder"), 8, 380, 481, 17, 0, font},
            {"EDIT", texts.Block("pathdemand"), 8, 398, 537, 22, WS_BORDER | ES_AUTOHSCROLL, font},
            {"STATIC", texts.First("soundquest"), 8, 464, 537, 17, 0, bold},
            {"STATIC", Replace(texts.Block("olderfilever"), "%1", "C:\\Kelo\\keac.3bs"), 8, 484, 537,
             50, 0, font},
            {"STATIC", texts.First("filesinstall") + "...", 8, 540, 537, 17, 0, font},
            {"STATIC", Replace(texts.First("installdone"), "%1", progName + " " + kVersion), 8, 560,
             537, 17, 0, font},
        };
        for (const Control& c : controls) {
            HWND child = CreateWindowExA(0, c.className, c.text.c_str(), WS_CHILD | WS_VISIBLE | c.style,
                                         c.x, c.y, c.width, c.height, window, nullptr, wc.hInstance,
                                         nullptr);
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), TRUE);
        }
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SetTimer(window, kPaintedTimer, 1, nullptr);
        SetTimer(window, 1, static_cast<UINT>(seconds) * 1000, nullptr);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    DeleteObject(font);
    DeleteObject(bold);
    DeleteObject(italic);
    return 0;
}
