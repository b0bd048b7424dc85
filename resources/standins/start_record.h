// How a stand-in program was started, for the tests: when the environment
// names a file in KELO_STANDIN_LOG, one line is appended to it:
//   <program's full path> TAB <current folder> TAB <arguments> CR LF
// The programs are our own stand-ins for the application's files, so that
// the installer's handling of them (stopping, starting, replacing) can be
// tested for real.
#pragma once

#include <windows.h>

#include <string>

namespace kelo::standins {

// The command line without the program's own (possibly quoted) name.
inline std::string ArgumentsOf(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

inline void RecordStart() {
    char logPath[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableA("KELO_STANDIN_LOG", logPath, sizeof logPath);
    if (n == 0 || n >= sizeof logPath) return;

    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, module, sizeof module);
    const std::string name = module;  // the full path: which copy was started
    char folder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof folder, folder);
    const std::string line =
        name + "\t" + folder + "\t" + ArgumentsOf(::GetCommandLineA()) + "\r\n";

    const HANDLE log = ::CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(log);
}

}  // namespace kelo::standins
