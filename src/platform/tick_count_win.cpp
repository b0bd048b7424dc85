// GetTickCount64 for the runtime's thread library, which imports it although
// Windows XP and Server 2003 do not have it: a program that imports it does
// not start there at all.  This file is linked into KeloSetup.exe and
// uninstall.exe themselves (not through a library), so that its import slot
// below is taken instead of kernel32's, and the function is looked up when
// first called.  Older Windows gets the performance counter, which is
// monotonic and 64 bits wide as well.
#include "platform/system_dlls.h"

#include <windows.h>

namespace {

ULONGLONG WINAPI FromPerformanceCounter() {
    LARGE_INTEGER frequency, now;
    if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0 ||
        !::QueryPerformanceCounter(&now))
        return ::GetTickCount();  // 32 bits only, but never reached on real hardware
    const ULONGLONG ticks = static_cast<ULONGLONG>(now.QuadPart);
    const ULONGLONG perSecond = static_cast<ULONGLONG>(frequency.QuadPart);
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

using TickCountFn = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI TickCount64() {
    static const TickCountFn system = [] {
        const auto found =
            kelo::platform::FindFunction<TickCountFn>(::GetModuleHandleA("kernel32.dll"), "GetTickCount64");
        return found ? found : &FromPerformanceCounter;
    }();
    return system();
}

}  // namespace

// The pointer that calls through "__imp_" reach; the name is the one the
// 32-bit import library gives GetTickCount64 (stdcall, no arguments).
extern "C" {
#if defined(__i386__)
TickCountFn kelo_tick_count_import asm("__imp__GetTickCount64@0") = &TickCount64;
#else
TickCountFn kelo_tick_count_import asm("__imp_GetTickCount64") = &TickCount64;
#endif
}
