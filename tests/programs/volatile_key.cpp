// Creates a volatile key under HKEY_CURRENT_USER for a scenario:
//   volatile_key PATH
// A volatile key lives as long as the prefix's wineserver and takes no
// lasting subkey, so that creating one below it fails as a real registry
// failure would.  Exit code 0 when the key was created, 1 otherwise.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG result = ::RegCreateKeyExA(HKEY_CURRENT_USER, argv[1], 0, nullptr,
                                          REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                          &disposition);
    if (result != ERROR_SUCCESS) {
        std::printf("error=%ld\n", result);
        return 1;
    }
    ::RegCloseKey(key);
    std::printf("created=%d\n", disposition == REG_CREATED_NEW_KEY ? 1 : 0);
    return 0;
}
