#include "uninstaller/command_line.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/self_removal.h"

#include "system_test_support.h"

#include <shellapi.h>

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

TEST(UninstallerSelfRemoval, TheCopyDeletesTheOriginalAndTheEmptiedFolder) {
    TempFolder temp("finish");
    const std::string folder = temp.Path() + "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteFileBytes(folder + "uninstall.exe", 10);
    platform::UniqueKernelHandle process = ShortLivedProcess();
    EXPECT_EQ(FinishSelfRemoval(Value(process.release()), Wide(folder + "uninstall.exe")), kRemoved);
    EXPECT_FALSE(Exists(folder));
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
