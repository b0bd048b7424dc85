// One run at a time: the machine-wide lock that KeloSetup.exe and
// uninstall.exe hold from their first read or write to their end, so that
// no run undoes, overwrites or removes what another is still doing.
//
// The lock is a mutex.  Where Windows has private namespaces (Vista and
// later) it lives in one bounded by the Administrators group: a program
// without administrator rights cannot create that namespace, so it cannot
// take the name first.  Where Windows lacks them (XP, Server 2003, and
// Wine, which does not implement them) it is a mutex in the global
// namespace, made with an owner and a DACL that only administrators can
// give it; a mutex of that name with another owner or other rights was
// made by someone else, and is not taken for a run of the setup.
//
// A mutex whose holder ended without releasing it (a killed run) is
// abandoned: the next run takes it, and finds that run's journal.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

#include <optional>

namespace kelo::system {

// The lock's name on systems without private namespaces.
inline constexpr wchar_t kGlobalLockName[] = L"Global\\KeloSetupRunLock";

enum class LockState {
    Ours,     // taken: this run is alone until the lock is released
    Held,     // another run of the setup or the uninstaller holds it
    Taken,    // the name is there, but not made by a run of ours: it cannot be trusted
    Failed,   // it could not be made or opened (`error` says why)
};

// Where the lock lives on this system.
enum class LockPlace { PrivateNamespace, GlobalName };

class RunLock {
public:
    RunLock(RunLock&&) noexcept;
    RunLock& operator=(RunLock&&) noexcept;
    ~RunLock();

    struct Attempt;
    // Takes the lock, waiting up to `waitMs` milliseconds while another run
    // holds it (0: only a look).
    static Attempt Take(DWORD waitMs);

    LockPlace Place() const { return place_; }

private:
    RunLock(platform::UniqueHandle<platform::KernelHandleTraits> mutex, HANDLE privateNamespace,
            LockPlace place);
    void Release() noexcept;

    platform::UniqueHandle<platform::KernelHandleTraits> mutex_;
    HANDLE namespace_ = nullptr;  // closed with ClosePrivateNamespace, after the mutex
    LockPlace place_ = LockPlace::GlobalName;
};

struct RunLock::Attempt {
    LockState state = LockState::Failed;
    DWORD error = ERROR_SUCCESS;  // why not, when Failed
    std::optional<RunLock> lock;  // when Ours
};

// Brings the window of the run that holds the lock to the front, where one
// is found: its question or box, else the wizard.
void BringRunningSetupToFront();

}  // namespace kelo::system
