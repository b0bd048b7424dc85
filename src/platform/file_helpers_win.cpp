/*
 * Queries the file system through the ANSI Win32 calls: attribute tests, a breadth-first size walk
 * over a folder tree, and a retry loop around file steps that fail while another program holds the
 * file. The date stamp reads the local clock and leaves the formatting to FormatDateStamp.
 */
#include "platform/file_helpers.h"

#include "platform/path_helpers.h"
#include "platform/unique_handle.h"

#include <vector>

namespace kelo::platform {

bool FolderExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int32_t FolderSizeKB(const std::string& folder, uint32_t leaveOutBytes) {
    if (folder.empty()) return -1;
    if (!FolderExists(folder)) return -1;

    uint32_t total = 0;  // wraps modulo 2^32 by design
    // Breadth first, each folder visited once, in the order the listing gives.
    std::vector<std::string> pending{folder};
    for (size_t next = 0; next < pending.size(); ++next) {
        // Copied rather than referenced, because push_back below may reallocate pending and leave
        // a reference dangling.
        std::string current = pending[next];
        AddBackslash(current);
        WIN32_FIND_DATAA entry;
        platform::UniqueFind find(::FindFirstFileA((current + "*.*").c_str(), &entry));
        if (!find) continue;
        do {
            const std::string name = entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (name == "." || name == "..") continue;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
                pending.push_back(current + name);
            } else {
                // Only the low 32 bits of each file's size are added, so a file of 4 GiB or more
                // adds its size modulo 2^32.
                total += entry.nFileSizeLow;
            }
        } while (::FindNextFileA(find.get(), &entry));
    }
    // Example: files totalling 5000 bytes with 900 left out give 4100 >> 10 = 4 KiB.
    return static_cast<int32_t>((total - leaveOutBytes) >> 10);
}

std::string DateStamp() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return FormatDateStamp(now.wYear, now.wMonth, now.wDay);
}

bool RetryWhileInUse(const std::function<bool()>& step) {
    constexpr int kRetries = 4;
    constexpr DWORD kPauseMs = 500;
    // retry counts the failures already retried, so step runs at most five times: once, then four
    // more.
    for (int retry = 0;; ++retry) {
        if (step()) return true;
        const DWORD error = ::GetLastError();
        // A file open without sharing: a sharing or lock violation, and for
        // a rename over it or a delete of it, "access denied".
        const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                           error == ERROR_ACCESS_DENIED;
        // On the last failure, or on an error other than these three, the loop ends with the error
        // still set. Before each new try, SetLastError puts the error back, because Sleep may
        // change it.
        if (!inUse || retry == kRetries) return false;
        ::Sleep(kPauseMs);
        ::SetLastError(error);
    }
}

}  // namespace kelo::platform
