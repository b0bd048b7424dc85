// Throwaway folders of the Windows-side tests, and the look at files that
// the tests share.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelo::testing {

inline bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in `folder` (with or without its trailing backslash), sorted,
// without "." and "..".
inline std::vector<std::string> FilesIn(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    platform::UniqueFind find(::FindFirstFileA((folder + "*").c_str(), &entry));
    if (!find) return names;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find.get(), &entry));
    std::sort(names.begin(), names.end());
    return names;
}

// A new empty folder under the temporary folder, removed with all it holds
// when the object goes.  Path() ends in a backslash; `name` shows in it, for
// finding what a failed test left.
class TempFolder {
public:
    explicit TempFolder(const std::string& name = "test") {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        path_ = std::string(base) + "kelo-" + name + "-" + std::to_string(::GetCurrentProcessId()) +
                "-" + std::to_string(Counter()++) + "\\";
        Remove();  // left by an earlier process of the same number
        ::CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { Remove(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path without its trailing backslash.
    std::string Folder() const { return path_.substr(0, path_.size() - 1); }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    void Remove() { RemoveTree("\\\\?\\" + Folder()); }
    // Through the \\?\ form, which takes each name as it stands: a test may
    // leave a name with a trailing blank or dot that no other form reaches.
    // Read-only files are made writable first; what cannot go stays.
    static void RemoveTree(const std::string& folder) {
        for (const std::string& name : FilesIn(folder)) {
            const std::string path = folder + "\\" + name;
            const DWORD attributes = ::GetFileAttributesA(path.c_str());
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                ::DeleteFileA(path.c_str());
            } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                ::RemoveDirectoryA(path.c_str());  // the link, never what it points to
            } else {
                RemoveTree(path);
            }
        }
        ::RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

}  // namespace kelo::testing
