// hold_lock: takes the lock of one run at a time as the setup takes it and
// holds it until the program is ended.  Prints "holding" once it has it,
// "held" (exit code 3) when another run has it, "failed N" (exit code 1)
// when it cannot be had.
#include "system/run_lock.h"

#include <windows.h>

#include <cstdio>

int main() {
    kelo::system::RunLock::Attempt attempt = kelo::system::RunLock::Take(0);
    switch (attempt.state) {
        case kelo::system::LockState::Ours: break;
        case kelo::system::LockState::Held: std::printf("held\n"); return 3;
        case kelo::system::LockState::Taken: std::printf("taken\n"); return 1;
        case kelo::system::LockState::Failed: std::printf("failed %lu\n", attempt.error); return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
