// Stand-in for the installed application, Kelo.exe.  While it runs it holds
// the named file mapping "kelo_memfile" and a main window of class
// "TKeloMainForm", as the real program does; it ends when that window gets
// WM_QUIT (or is closed).  Its version resource says FileVersion 2.8.6.4.
#include "start_record.h"

#include <windows.h>

namespace {

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    kelo::standins::RecordStart();

    const HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                4096, "kelo_memfile");

    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = MainProc;
    cls.hInstance = instance;
    cls.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = "TKeloMainForm";
    if (!::RegisterClassExA(&cls)) return 1;
    const HWND window = ::CreateWindowExA(0, "TKeloMainForm", "Kelo", WS_OVERLAPPEDWINDOW, 0, 0,
                                          240, 120, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ::ShowWindow(window, SW_SHOWNOACTIVATE);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (mapping) ::CloseHandle(mapping);
    return 0;
}
