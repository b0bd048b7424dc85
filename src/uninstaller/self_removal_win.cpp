#include "uninstaller/self_removal.h"

#include "platform/system_dlls.h"
#include "platform/unique_handle.h"
#include "uninstaller/command_line.h"
#include "uninstaller/removal_plan.h"

#include <windows.h>

#include <tuple>
#include <vector>

namespace kelo::uninstaller {
namespace {

constexpr DWORD kRetryStepMs = 100;
constexpr int kDeleteTries = 100;  // ten seconds for Windows to let go of the image

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A read-only file cannot be deleted, nor opened for deletion on close.
void AllowDeletion(const std::wstring& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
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
// The system's Windows folder: on a Remote Desktop host the plain Windows
// folder may be the user's private one.
std::wstring SystemTempFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring folder = std::wstring(windows, length);
    if (folder.back() != L'\\') folder += L'\\';
    folder += L"Temp\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace

bool ScheduleRemovalAtRestart(const std::wstring& file) {
    // A reinstall before the restart puts a new uninstaller under the old
    // name: what is scheduled is a unique name that only this file has.
    const std::wstring folder = FolderOf(file);
    wchar_t unique[MAX_PATH];
    if (folder.empty() || !::GetTempFileNameW(folder.c_str(), L"kun", 0, unique)) return false;
    AllowDeletion(file);
    if (!::MoveFileExW(file.c_str(), unique, MOVEFILE_REPLACE_EXISTING)) {
        // The file keeps its name and stays: a deletion of that name could
        // take a later installation's uninstaller.
        ::DeleteFileW(unique);
        return false;
    }
    ::MoveFileExW(unique, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // Removed at restart only if it is empty by then; the file goes first.
    ::MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return true;
}

namespace {

// Starts `program` with `handles` as the only handles it inherits, and no
// standard handles: a caller that reads this uninstaller's output through a
// pipe must see the pipe close when the uninstaller ends, not when the copy
// does.  Windows XP has no list of handles to inherit: there the standard
// handles, the ones a caller gives, are made not inheritable first.
bool StartWithOnly(const std::wstring& program, std::wstring& commandLine, const std::wstring& folder,
                   std::vector<HANDLE> handles, PROCESS_INFORMATION& process) {
    using InitializeListFn = BOOL(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD, PSIZE_T);
    using UpdateListFn = BOOL(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST, DWORD, DWORD_PTR, PVOID, SIZE_T,
                                       PVOID, PSIZE_T);
    using DeleteListFn = VOID(WINAPI*)(LPPROC_THREAD_ATTRIBUTE_LIST);
    const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    const auto initializeList =
        platform::FindFunction<InitializeListFn>(kernel32, "InitializeProcThreadAttributeList");
    const auto updateList = platform::FindFunction<UpdateListFn>(kernel32, "UpdateProcThreadAttribute");
    const auto deleteList = platform::FindFunction<DeleteListFn>(kernel32, "DeleteProcThreadAttributeList");

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;  // none of ours
    if (initializeList && updateList && deleteList) {
        SIZE_T size = 0;
        initializeList(nullptr, 1, 0, &size);
        std::vector<unsigned char> storage(size);
        const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
        if (size == 0 || !initializeList(list, 1, 0, &size)) return false;
        platform::ScopeExit deleted([&] { deleteList(list); });
        if (!updateList(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                        handles.size() * sizeof(HANDLE), nullptr, nullptr))
            return false;
        startup.StartupInfo.cb = sizeof startup;
        startup.lpAttributeList = list;
        return ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(),
                                &startup.StartupInfo, &process) != FALSE;
    }
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE standard = ::GetStdHandle(which);
        if (standard && standard != INVALID_HANDLE_VALUE)
            ::SetHandleInformation(standard, HANDLE_FLAG_INHERIT, 0);
    }
    return ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            folder.c_str(), &startup.StartupInfo, &process) != FALSE;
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
    PROCESS_INFORMATION process{};
    if (!StartWithOnly(copy, commandLine, folder, {deleteOnClose.get(), self.get()}, process))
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
        // The unique name is taken by an empty file of ours; the copy fills
        // it, with the original's attributes, read-only among them.
        if (::CopyFileW(original.c_str(), copy, FALSE)) {
            AllowDeletion(copy);
            if (StartCopy(copy, original, temp)) return true;
        }
        ::DeleteFileW(copy);
    }
    // The hand-over failed either way; a file that cannot even be scheduled
    // stays where it is.
    std::ignore = ScheduleRemovalAtRestart(original);
    return false;
}

int FinishSelfRemoval(uint32_t waitHandle, const std::wstring& originalPath) {
    const HANDLE original = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(waitHandle));
    if (::WaitForSingleObject(original, INFINITE) != WAIT_OBJECT_0) return kIncomplete;
    ::CloseHandle(original);

    bool deleted = false;
    for (int tries = 0; !deleted && tries < kDeleteTries; ++tries) {
        if (tries > 0) ::Sleep(kRetryStepMs);
        AllowDeletion(originalPath);
        deleted = ::DeleteFileW(originalPath.c_str()) ||
                  ::GetFileAttributesW(originalPath.c_str()) == INVALID_FILE_ATTRIBUTES;
    }
    if (!deleted) {
        // Incomplete either way: the file stays until a restart, or for good.
        std::ignore = ScheduleRemovalAtRestart(originalPath);
        return kIncomplete;
    }
    // Only when nothing else is left in it: the user's own files keep it.
    ::RemoveDirectoryW(FolderOf(originalPath).c_str());
    return kRemoved;
}

}  // namespace kelo::uninstaller
