// pipe_reader PROGRAM [ARGS...]: starts PROGRAM with one inheritable pipe as
// its standard output and error, as a deployment tool that reads a
// program's output does; prints "exited N" when PROGRAM has ended, then
// reads the pipe to its end (every holder of its write end gone) and prints
// "eof copies=N", N being the number of the uninstaller's temporary copies
// (kun*.tmp) in the system's Temp folder at that moment.  A copy that is
// still running then holds no handle of the pipe.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

int CopiesInSystemTemp() {
    wchar_t windows[MAX_PATH];
    const UINT n = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    std::wstring pattern = std::wstring(windows, n) + L"\\Temp\\kun*.tmp";
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return count;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        std::fprintf(stderr, "usage: pipe_reader PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 2; i < argc; ++i) command += L" \"" + std::wstring(argv[i]) + L"\"";

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return 1;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::printf("cannot start: %lu\n", ::GetLastError());
        return 1;
    }
    ::CloseHandle(writeEnd);  // the program's, and whatever it passed on, are the only ones left
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    std::printf("exited %lu\n", code);
    std::fflush(stdout);

    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    std::printf("eof copies=%d\n", CopiesInSystemTemp());
    std::fflush(stdout);
    return 0;
}
