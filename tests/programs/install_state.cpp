// The state of the machine that an installation touches, as one canonical
// text, so that two states compare with diff:
//   install_state FOLDER...
// prints, in this order,
//   - each FOLDER's tree: every folder and file, the files with their size
//     and a hash of their bytes ("absent" for a folder that is not there);
//   - the link folders, whole: the all-users and the user's Start-menu
//     programs (the user's Startup folder is inside the latter) and the
//     all-users desktop, each file with its bytes' hash;
//   - the uninstall entry, every value and subkey, in the native and in the
//     32-bit (WOW6432Node) view;
//   - every value of the compatibility layers key, in both views (a key
//     without values reads as one that is not there: Windows may hold it);
//   - the maker's machine-wide key, in both views, where the setup keeps the
//     journal of a completion while it runs;
//   - the product's settings key of the user.
// Names are sorted ordinally; texts are UTF-8, with CR, LF, quotes and
// backslashes escaped.  The last line is "end".  It reads only: the files
// are opened sharing everything, the keys for reading.  Exit code 0 when
// everything was read, 1 when something could not be (said on the line of
// that thing and on stderr), 2 for a wrong command line.
//
// It is a measuring tool of the scenarios and uses none of the installer's
// code: what it reports must not depend on what it measures.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool g_failed = false;

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string s(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring Wide(const char* ansi) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, w.data(), n);
    return w;
}

std::string Quoted(const std::wstring& w) {
    std::string out = "\"";
    for (const char c : Utf8(w)) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

void Failed(const std::string& what, DWORD error) {
    g_failed = true;
    std::printf("unreadable %s (error %lu)\n", what.c_str(), error);
    std::fprintf(stderr, "install_state: cannot read %s (error %lu)\n", what.c_str(), error);
}

// FNV-1a, 64 bits: enough to tell two versions of a file apart.
bool HashFile(const std::wstring& path, std::uint64_t& hash, std::uint64_t& size) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    static std::vector<unsigned char> buffer(1 << 16);
    hash = 1469598103934665603ull;
    size = 0;
    DWORD got = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) && got) {
        for (DWORD i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
        size += got;
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
    return ok;
}

// The names in a folder, sorted, without "." and "..": (name, is folder).
bool List(const std::wstring& folder, std::vector<std::pair<std::wstring, bool>>& names) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.emplace_back(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return error == ERROR_NO_MORE_FILES;
}

void DumpTree(const std::wstring& root, const std::wstring& relative) {
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    std::vector<std::pair<std::wstring, bool>> names;
    if (!List(folder, names)) return Failed("folder " + Quoted(folder), ::GetLastError());
    for (const auto& [name, isFolder] : names) {
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (isFolder) {
            std::printf("dir %s\n", Quoted(path).c_str());
            DumpTree(root, path);
            continue;
        }
        std::uint64_t hash = 0, size = 0;
        if (!HashFile(root + L"\\" + path, hash, size)) {
            Failed("file " + Quoted(path), ::GetLastError());
            continue;
        }
        std::printf("file %s %llu %016llx\n", Quoted(path).c_str(), static_cast<unsigned long long>(size),
                    static_cast<unsigned long long>(hash));
    }
}

void DumpFolder(const char* heading, std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    std::printf("[%s %s]\n", heading, Quoted(folder).c_str());
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            std::printf("absent\n");
            return;
        }
        return Failed("folder " + Quoted(folder), error);
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::printf("not a folder\n");
        return;
    }
    DumpTree(folder, L"");
}

void DumpShellFolder(const char* heading, int csidl) {
    wchar_t path[MAX_PATH];
    const HRESULT result = ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(result)) {
        std::printf("[%s]\n", heading);
        return Failed(std::string("the shell folder ") + heading, static_cast<DWORD>(result));
    }
    DumpFolder(heading, path);
}

std::string Data(DWORD type, const std::vector<BYTE>& data) {
    char number[32];
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ: {
            std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
            return std::string(type == REG_SZ ? "sz " : type == REG_EXPAND_SZ ? "expand_sz " : "multi_sz ") +
                   Quoted(text);
        }
        case REG_DWORD:
            if (data.size() == 4) {
                DWORD value;
                std::memcpy(&value, data.data(), 4);
                std::snprintf(number, sizeof number, "dword 0x%08lx", value);
                return number;
            }
            break;
    }
    std::snprintf(number, sizeof number, "type %lu hex", type);
    std::string out = number;
    for (const BYTE b : data) {
        std::snprintf(number, sizeof number, " %02x", b);
        out += number;
    }
    return out;
}

void DumpKeyContents(HKEY key, const std::wstring& path) {
    DWORD valueCount = 0, longestName = 0, longestData = 0, subkeyCount = 0, longestSubkey = 0;
    LONG status = ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeyCount, &longestSubkey, nullptr,
                                     &valueCount, &longestName, &longestData, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return Failed("key " + Quoted(path), status);
    std::vector<std::pair<std::wstring, std::string>> values;
    for (DWORD i = 0; i < valueCount; ++i) {
        std::wstring name(longestName + 1, L'\0');
        std::vector<BYTE> data(longestData + 2);
        DWORD nameLength = longestName + 1, dataSize = longestData, type = 0;
        status = ::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (status != ERROR_SUCCESS) return Failed("a value of " + Quoted(path), status);
        name.resize(nameLength);
        data.resize(dataSize);
        values.emplace_back(name, Data(type, data));
    }
    std::sort(values.begin(), values.end());
    for (const auto& [name, data] : values) std::printf("value %s %s\n", Quoted(name).c_str(), data.c_str());

    std::vector<std::wstring> subkeys;
    for (DWORD i = 0; i < subkeyCount; ++i) {
        std::wstring name(longestSubkey + 1, L'\0');
        DWORD length = longestSubkey + 1;
        status = ::RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) return Failed("a subkey of " + Quoted(path), status);
        name.resize(length);
        subkeys.push_back(name);
    }
    std::sort(subkeys.begin(), subkeys.end());
    for (const std::wstring& name : subkeys) {
        HKEY subkey = nullptr;
        status = ::RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, &subkey);
        std::printf("key %s\n", Quoted(path + L"\\" + name).c_str());
        if (status != ERROR_SUCCESS) {
            Failed("key " + Quoted(path + L"\\" + name), status);
            continue;
        }
        DumpKeyContents(subkey, path + L"\\" + name);
        ::RegCloseKey(subkey);
    }
}

// `valuesOnly`: a key that is not there reads as one without values, for a
// key of Windows' own that holds only other programs' values.
void DumpKey(HKEY root, const char* rootName, const std::wstring& path, REGSAM view, const char* viewName,
             bool valuesOnly = false) {
    std::printf("[registry %s\\%s %s]\n", rootName, Utf8(path).c_str(), viewName);
    HKEY key = nullptr;
    const LONG status = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key);
    if (status == ERROR_FILE_NOT_FOUND) {
        if (!valuesOnly) std::printf("absent\n");
        return;
    }
    if (status != ERROR_SUCCESS) return Failed("key " + Quoted(path), status);
    DumpKeyContents(key, L"");
    ::RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: install_state FOLDER...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) DumpFolder("folder", Wide(argv[i]));
    DumpShellFolder("common programs", CSIDL_COMMON_PROGRAMS);
    DumpShellFolder("user programs", CSIDL_PROGRAMS);
    DumpShellFolder("common desktop", CSIDL_COMMON_DESKTOPDIRECTORY);

    const std::wstring entry = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";
    const std::wstring layers = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
    for (const auto& [view, name] : {std::pair{KEY_WOW64_64KEY, "native"}, std::pair{KEY_WOW64_32KEY, "32-bit"}}) {
        DumpKey(HKEY_LOCAL_MACHINE, "HKLM", entry, view, name);
        DumpKey(HKEY_LOCAL_MACHINE, "HKLM", layers, view, name, true);
        DumpKey(HKEY_LOCAL_MACHINE, "HKLM", L"Software\\Q's", view, name);
    }
    DumpKey(HKEY_CURRENT_USER, "HKCU", L"Software\\Q's\\Kelo", 0, "default");
    std::printf("end\n");
    std::fflush(stdout);
    return g_failed ? 1 : 0;
}
