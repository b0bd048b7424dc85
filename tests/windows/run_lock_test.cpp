#include "system/run_lock.h"

#include "platform/unique_handle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace kelo::system {
namespace {

using Handle = platform::UniqueHandle<platform::KernelHandleTraits>;

// A program of the test folder, started with its output on a pipe, and
// ended with the test whatever happens.
struct Started {
    Handle process;
    Handle output;
    Started() = default;
    Started(Started&&) = default;
    ~Started() {
        if (process) ::TerminateProcess(process.get(), 9);
    }
};

Started Start(const char* program) {
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command(path, length);
    command = "\"" + command.substr(0, command.find_last_of('\\') + 1) + program + "\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &info))
        << command;
    ::CloseHandle(write);
    ::CloseHandle(info.hThread);
    Started started;
    started.process.reset(info.hProcess);
    started.output.reset(read);
    return started;
}

// The program's first line of output, once it has written it.
std::string FirstLine(const Started& started) {
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (::ReadFile(started.output.get(), &c, 1, &got, nullptr) && got == 1 && c != '\n')
        if (c != '\r') line += c;
    return line;
}

void Kill(const Started& started) {
    ::TerminateProcess(started.process.get(), 9);
    ::WaitForSingleObject(started.process.get(), INFINITE);
}

TEST(RunLock, ASecondRunIsRefusedAndTheLockIsFreedWhenItsHolderIsKilled) {
    {
        RunLock::Attempt first = RunLock::Take(0);
        ASSERT_EQ(first.state, LockState::Ours);
    }  // released: a program may take it now

    const Started holder = Start("hold_lock.exe");
    ASSERT_EQ(FirstLine(holder), "holding");
    EXPECT_EQ(RunLock::Take(0).state, LockState::Held);
    EXPECT_EQ(RunLock::Take(300).state, LockState::Held);  // a wait that runs out is still Held

    // Killed, the holder leaves the lock abandoned: the next run takes it.
    Kill(holder);
    RunLock::Attempt next = RunLock::Take(0);
    EXPECT_EQ(next.state, LockState::Ours);

    // While this run holds it, a program is refused.
    const Started second = Start("hold_lock.exe");
    EXPECT_EQ(FirstLine(second), "held");
    EXPECT_EQ(::WaitForSingleObject(second.process.get(), INFINITE), WAIT_OBJECT_0);
}

TEST(RunLock, ANameMadeFirstByAnotherProgramIsNeverTakenForARun) {
    const Started squatter = Start("squat_lock.exe");
    ASSERT_EQ(FirstLine(squatter), "squatting");
    RunLock::Attempt attempt = RunLock::Take(0);
    if (attempt.state == LockState::Ours) {
        // Where the lock lives in the Administrators' private namespace, the
        // global name is nobody's concern.
        EXPECT_EQ(attempt.lock->Place(), LockPlace::PrivateNamespace);
    } else {
        EXPECT_EQ(attempt.state, LockState::Taken);
    }
    Kill(squatter);
    // Gone with its maker, the name is free again for the lock.
    EXPECT_EQ(RunLock::Take(0).state, LockState::Ours);
}

}  // namespace
}  // namespace kelo::system
