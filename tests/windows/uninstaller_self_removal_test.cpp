#include "uninstaller/command_line.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/self_removal.h"

#include "system_test_support.h"

#include <shellapi.h>

#include <cwctype>

namespace kelo::uninstaller {
namespace {

using namespace kelo::testing;

// A process that ends at once, and a handle to wait on it.
platform::UniqueKernelHandle ShortLivedProcess() {
    wchar_t command[] = L"cmd.exe /c exit";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process));
    ::CloseHandle(process.hThread);
    return platform::UniqueKernelHandle(process.hProcess);
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

uint32_t Value(HANDLE h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

// A read-only uninstaller goes as well: Windows refuses to delete it until
// the attribute is cleared.
TEST(UninstallerSelfRemoval, TheCopyDeletesTheOriginalAndTheEmptiedFolder) {
    for (const DWORD attributes : {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY}) {
        SCOPED_TRACE(attributes);
        TempFolder temp("finish");
        const std::string folder = temp.Path() + "Kelo\\";
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
        WriteFileBytes(folder + "uninstall.exe", 10);
        ASSERT_TRUE(::SetFileAttributesA((folder + "uninstall.exe").c_str(), attributes));
        platform::UniqueKernelHandle process = ShortLivedProcess();
        EXPECT_EQ(FinishSelfRemoval(Value(process.release()), Wide(folder + "uninstall.exe")), kRemoved);
        EXPECT_FALSE(Exists(folder));
    }
}

TEST(UninstallerSelfRemoval, TheUsersFilesKeepTheFolder) {
    TempFolder temp("finish-kept");
    const std::string folder = temp.Path() + "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteFileBytes(folder + "uninstall.exe", 10);
    WriteFileBytes(folder + "my presets.txt", 1);
    platform::UniqueKernelHandle process = ShortLivedProcess();
    EXPECT_EQ(FinishSelfRemoval(Value(process.release()), Wide(folder + "uninstall.exe")), kRemoved);
    EXPECT_FALSE(Exists(folder + "uninstall.exe"));
    EXPECT_TRUE(Exists(folder + "my presets.txt"));
}

TEST(UninstallerSelfRemoval, NothingIsDeletedWithoutAProcessToWaitFor) {
    TempFolder temp("finish-nohandle");
    WriteFileBytes(temp.Path() + "uninstall.exe", 10);
    EXPECT_EQ(FinishSelfRemoval(0x7FFFFFF0, Wide(temp.Path() + "uninstall.exe")), kIncomplete);
    EXPECT_TRUE(Exists(temp.Path() + "uninstall.exe"));
}

// The deletions that Windows makes at its next start, as MoveFileEx
// records them.
std::wstring PendingRenames() {
    platform::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    if (::RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    ::RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, nullptr,
                       reinterpret_cast<BYTE*>(value.data()), &size);
    return value;
}

void RestorePendingRenames(const std::wstring& value) {
    platform::UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                              KEY_SET_VALUE, key.put()),
              ERROR_SUCCESS);
    if (value.empty())
        ::RegDeleteValueW(key.get(), L"PendingFileRenameOperations");
    else
        ::RegSetValueExW(key.get(), L"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                         reinterpret_cast<const BYTE*>(value.data()),
                         static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

// Scheduled for the next restart, the uninstaller is first renamed to a
// name of its own: a reinstall before the restart puts a new uninstall.exe
// there, which the restart must not take.
TEST(UninstallerSelfRemoval, ARestartDeletesARenamedFileNotTheUninstallersName) {
    TempFolder temp("restart");
    const std::string folder = temp.Path() + "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteFileBytes(folder + "uninstall.exe", 10);
    ASSERT_TRUE(::SetFileAttributesA((folder + "uninstall.exe").c_str(), FILE_ATTRIBUTE_READONLY));
    const std::wstring before = PendingRenames();

    EXPECT_TRUE(ScheduleRemovalAtRestart(Wide(folder + "uninstall.exe")));
    const std::wstring after = PendingRenames();
    RestorePendingRenames(before);

    const std::vector<std::string> left = FilesIn(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], "uninstall.exe");
    // Windows names the files it will delete in its own path form ("\\??\\"
    // and the path); the renamed file is among them, the old name not (the
    // folder is new, so no earlier entry names it).
    const auto lower = [](std::wstring text) {
        for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
        return text;
    };
    const std::wstring scheduled = lower(after);
    EXPECT_NE(scheduled.find(lower(Wide(folder + left[0]))), std::wstring::npos);
    EXPECT_EQ(scheduled.find(lower(Wide(folder + "uninstall.exe"))), std::wstring::npos);
}

TEST(UninstallerSelfRemoval, TheCopysCommandLineReadsBackAsWindowsSplitsIt) {
    const std::wstring line = FinishCommandLine(L"C:\\Windows\\Temp\\kun1F.tmp", 1234,
                                                L"C:\\Program Files\\Kelo Audio\\uninstall.exe");
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(argv, nullptr);
    std::vector<std::wstring> arguments(argv + 1, argv + count);
    ::LocalFree(argv);
    const Invocation i = ParseArguments(arguments);
    EXPECT_EQ(i.mode, Mode::Finish);
    EXPECT_EQ(i.waitHandle, 1234u);
    EXPECT_EQ(i.originalPath, L"C:\\Program Files\\Kelo Audio\\uninstall.exe");
}

}  // namespace
}  // namespace kelo::uninstaller
