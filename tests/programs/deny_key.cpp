// Takes every access to a key of HKEY_CURRENT_USER away, for a scenario:
//   deny_key PATH
// The key gets an empty access list, so that opening it fails as it does
// for a user whose profile's key is locked.  Exit code 0 when the list was
// set, 1 otherwise.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyExA(HKEY_CURRENT_USER, argv[1], 0, WRITE_DAC | KEY_WOW64_64KEY, &key);
    if (result != ERROR_SUCCESS) {
        std::printf("open error=%ld\n", result);
        return 1;
    }
    SECURITY_DESCRIPTOR descriptor;
    ACL acl;
    const bool made = ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                      ::InitializeAcl(&acl, sizeof acl, ACL_REVISION) &&
                      ::SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE);
    result = made ? ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) : -1;
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        std::printf("security error=%ld\n", result);
        return 1;
    }
    std::printf("denied=1\n");
    return 0;
}
