#include "probes/console_command.h"

#include "platform/unique_handle.h"
#include "platform/whole_file.h"
#include "probes/console_capture.h"

#include <windows.h>

#include <optional>

namespace kelo::probes {
namespace {

using platform::ScopeExit;
using platform::UniqueFile;
using platform::UniqueKernelHandle;

// Draws of eight letters before giving up on finding a free name; with 26^8
// names a second draw is already rare.
constexpr int kNameAttempts = 16;

static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOA) == 68, "the 32-bit start information is 68 bytes");

// The value of an environment variable; empty when it is unset.
std::string EnvironmentValue(const char* name) {
    std::string value(MAX_PATH, '\0');
    for (;;) {
        DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // too small: length is the size needed, NUL included
    }
}

// ComSpec as a buffer of 260 characters holds it; longer values count as unset.
std::string ComSpec() {
    char buffer[MAX_PATH] = {};
    DWORD length = ::GetEnvironmentVariableA("ComSpec", buffer, sizeof buffer);
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool PathExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates a new, empty output file under fresh random letters; the caller's
// command may then only write into a file of ours, never into one that was
// already there.  Empty when no name could be made.
std::optional<std::string> CreateOutputFile(const std::string& tempFolder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = TempFilePath(tempFolder, TempFileLetters());
        UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (file) return path;
        DWORD error = ::GetLastError();
        bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || PathExists(path);
        if (!taken) return std::nullopt;  // the folder is unusable: other letters will not help
    }
    return std::nullopt;
}

// Starts the command line hidden, in a new console and process group, and
// waits for it to end.
void RunHidden(std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                          &startup, &info))
        return;
    UniqueKernelHandle process(info.hProcess);
    UniqueKernelHandle thread(info.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace

std::string RunConsoleCommand(const std::string& command) {
    std::string comSpec = ComSpec();
    if (comSpec.empty()) return std::string();

    std::string output;
    if (std::optional<std::string> path = CreateOutputFile(EnvironmentValue("Temp"))) {
        ScopeExit removeFile([&] { ::DeleteFileA(path->c_str()); });
        RunHidden(ConsoleCommandLine(comSpec, command, *path));
        output = platform::ReadWholeFile(*path, FILE_SHARE_READ | FILE_SHARE_WRITE).bytes;
    }
    return OemTextToAnsi(CapturedLines(output));
}

std::string OemTextToAnsi(const std::string& text) {
    std::string result(text.size(), '\0');
    if (!text.empty())
        ::OemToCharBuffA(text.data(), result.data(), static_cast<DWORD>(text.size()));
    return result;
}

}  // namespace kelo::probes
