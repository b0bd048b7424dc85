// Leaves a key of HKEY_LOCAL_MACHINE readable by everyone and changeable by
// nobody, as a policy may leave an uninstall entry, for a scenario:
//   protect_key PATH
// The key gets a protected access list (nothing inherited) that grants
// everyone read access only; the native view is used on 64-bit Windows.
// Exit code 0 when the list was set, 1 otherwise.
#include <windows.h>
#include <sddl.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, argv[1], 0, WRITE_DAC | KEY_WOW64_64KEY, &key);
    if (result != ERROR_SUCCESS) {
        std::printf("open error=%ld\n", result);
        return 1;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    result = ::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                   &descriptor, nullptr)
                 ? ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor)
                 : -1;
    if (descriptor) ::LocalFree(descriptor);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        std::printf("security error=%ld\n", result);
        return 1;
    }
    std::printf("protected=1\n");
    return 0;
}
