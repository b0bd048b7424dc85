// The control of the DLL-search scenario: a program that does nothing to
// protect itself and loads DLLs by plain name, as an unprotected installer
// would.  Prints where each came from.
//   plain_loader NAME.dll...
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        HMODULE module = LoadLibraryA(argv[i]);
        char path[MAX_PATH] = "(not loaded)";
        if (module) GetModuleFileNameA(module, path, MAX_PATH);
        std::printf("%s %s\n", argv[i], path);
    }
    return 0;
}
