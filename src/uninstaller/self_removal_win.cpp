#include "uninstaller/self_removal.h"

#include "platform/unique_handle.h"
#include "uninstaller/command_line.h"
#include "uninstaller/removal_plan.h"

#include <windows.h>

namespace kelo::uninstaller {
namespace {

constexpr DWORD kRetryStepMs = 100;
constexpr int kDeleteTries = 100;  // ten seconds for Windows to let go of the image

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// %SystemRoot%\Temp\, made when it is missing (Windows always has it).
std::wstring SystemTempFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring folder = std::wstring(windows, length);
    if (folder.back() != L'\\') folder += L'\\';
    folder += L"Temp\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void ScheduleAtRestart(const std::wstring& file) {
    ::MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // Removed at restart only if it is empty by then; the file goes first.
    ::MoveFileExW(FolderOf(file).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// Starts the copy at `copy`, with the copy's deletion handle and a handle to
// this process for it to inherit.
bool StartCopy(const std::wstring& copy, const std::wstring& original, const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    platform::UniqueFile deleteOnClose(
        ::CreateFileW(copy.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                      OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!deleteOnClose) {
        ::DeleteFileW(copy.c_str());
        return false;
    }
    platform::UniqueKernelHandle self;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(),
                           self.put(), SYNCHRONIZE, TRUE, 0))
        return false;  // the copy goes as its handle closes

    std::wstring commandLine = FinishCommandLine(
        copy, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(self.get())), original);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // No standard handles of ours: the copy must not keep a caller's console
    // or pipe open.
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          folder.c_str(), &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool HandOverSelfRemoval() {
    const std::wstring original = ModulePath();
    if (original.empty()) return false;
    const std::wstring temp = SystemTempFolder();
    wchar_t copy[MAX_PATH];
    if (!temp.empty() && ::GetTempFileNameW(temp.c_str(), L"kun", 0, copy)) {
        // The unique name is taken by an empty file of ours; the copy fills it.
        if (::CopyFileW(original.c_str(), copy, FALSE) && StartCopy(copy, original, temp))
            return true;
        ::DeleteFileW(copy);
    }
    ScheduleAtRestart(original);
    return false;
}

int FinishSelfRemoval(uint32_t waitHandle, const std::wstring& originalPath) {
    const HANDLE original = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(waitHandle));
    if (::WaitForSingleObject(original, INFINITE) != WAIT_OBJECT_0) return kIncomplete;
    ::CloseHandle(original);

    bool deleted = false;
    for (int tries = 0; !deleted && tries < kDeleteTries; ++tries) {
        if (tries > 0) ::Sleep(kRetryStepMs);
        deleted = ::DeleteFileW(originalPath.c_str()) ||
                  ::GetFileAttributesW(originalPath.c_str()) == INVALID_FILE_ATTRIBUTES;
    }
    if (!deleted) {
        ScheduleAtRestart(originalPath);
        return kIncomplete;
    }
    // Only when nothing else is left in it: the user's own files keep it.
    ::RemoveDirectoryW(FolderOf(originalPath).c_str());
    return kRemoved;
}

}  // namespace kelo::uninstaller
