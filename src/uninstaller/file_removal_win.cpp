/*
 * Deletes files in passes: each pass tries every file still left once, and DeleteFiles sleeps 250
 * ms between passes until none are left or the patience is spent.
 */
#include "uninstaller/file_removal.h"

#include <windows.h>

namespace kelo::uninstaller {
namespace {

constexpr DWORD kRetryStepMs = 250;

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// True when the file is gone (or never was).
bool DeleteOne(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // Only access denied on a read-only file that still exists gets the attribute cleared and a
    // second try; any other failure goes straight to the existence check.
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (::DeleteFileA(path.c_str())) return true;
    }
    return !Exists(path);
}

std::vector<std::string> DeletePass(const std::vector<std::string>& files) {
    std::vector<std::string> left;
    for (const std::string& file : files)
        if (!DeleteOne(file)) left.push_back(file);
    return left;
}

}  // namespace

std::vector<std::string> DeleteFiles(const std::vector<std::string>& files, unsigned patienceMs) {
    std::vector<std::string> left = DeletePass(files);
    // With a patience of 1000 ms, the loop retries four times after the first pass; 100 gives one
    // retry, 0 gives none.
    for (unsigned waited = 0; !left.empty() && waited < patienceMs; waited += kRetryStepMs) {
        ::Sleep(kRetryStepMs);
        left = DeletePass(left);
    }
    return left;
}

bool RemoveEmptyFolder(const std::string& folder) {
    // Fails while the folder still holds anything, which leaves it in place.
    return ::RemoveDirectoryA(folder.c_str()) || !Exists(folder);
}

}  // namespace kelo::uninstaller
