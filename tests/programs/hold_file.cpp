// hold_file PATH: holds the file open for reading, sharing it for reading
// only, so that nobody can delete or replace it, until the program is ended.
// Prints "holding" once the file is open; exit code 1 when it cannot be.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_file PATH\n");
        return 2;
    }
    const HANDLE file = ::CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("cannot open %s: %lu\n", argv[1], ::GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
