// squat_lock: makes the global name of the setup's run lock first, with the
// default security that any program without administrator rights would
// give it, and holds it until the program is ended.  Prints "squatting"
// once the name is made; exit code 1 when it could not be made.
#include "system/run_lock.h"

#include <windows.h>

#include <cstdio>

int main() {
    const HANDLE mutex = ::CreateMutexW(nullptr, TRUE, kelo::system::kGlobalLockName);
    if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        std::printf("cannot make the name: %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("squatting\n");
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
