// A program that imports a function Windows XP lacks (GetTickCount64), for
// the test that the import check notices one.
#include <windows.h>

#include <cstdio>

int main() {
    std::printf("%llu\n", static_cast<unsigned long long>(::GetTickCount64()));
    return 0;
}
