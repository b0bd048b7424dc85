#include "system/run_lock.h"

#include "platform/system_dlls.h"
#include "product/product.h"

#include <aclapi.h>
#include <sddl.h>

#include <utility>

namespace kelo::system {
namespace {

// The names of the lock.  In the private namespace the prefix is ours alone
// (its boundary is the Administrators group); the global name is the
// fallback of systems without private namespaces.
constexpr wchar_t kBoundaryName[] = L"Kelo Setup";
constexpr wchar_t kNamespacePrefix[] = L"KeloSetup";
constexpr wchar_t kMutexInNamespace[] = L"KeloSetup\\RunLock";

// Owned by the Administrators group, open to it and to the system alone.
// Only a member of the Administrators group may name that group as owner,
// so nobody else can make an object that looks like this one.
constexpr wchar_t kLockDescriptor[] = L"O:BAD:P(A;;GA;;;BA)(A;;GA;;;SY)";

// The private namespace functions of Windows Vista and later; Windows XP
// and Wine 8 lack them.
struct NamespaceApi {
    using CreateBoundary = HANDLE(WINAPI*)(LPCWSTR, ULONG);
    using AddSid = BOOL(WINAPI*)(HANDLE*, PSID);
    using DeleteBoundary = VOID(WINAPI*)(HANDLE);
    using Create = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPVOID, LPCWSTR);
    using Open = HANDLE(WINAPI*)(LPVOID, LPCWSTR);
    using Close = BOOLEAN(WINAPI*)(HANDLE, ULONG);

    CreateBoundary createBoundary = nullptr;
    AddSid addSid = nullptr;
    DeleteBoundary deleteBoundary = nullptr;
    Create create = nullptr;
    Open open = nullptr;
    Close close = nullptr;

    bool Complete() const { return createBoundary && addSid && deleteBoundary && create && open && close; }
};

const NamespaceApi& Namespaces() {
    static const NamespaceApi api = [] {
        const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        NamespaceApi a;
        a.createBoundary = platform::FindFunction<NamespaceApi::CreateBoundary>(kernel, "CreateBoundaryDescriptorW");
        a.addSid = platform::FindFunction<NamespaceApi::AddSid>(kernel, "AddSIDToBoundaryDescriptor");
        a.deleteBoundary = platform::FindFunction<NamespaceApi::DeleteBoundary>(kernel, "DeleteBoundaryDescriptor");
        a.create = platform::FindFunction<NamespaceApi::Create>(kernel, "CreatePrivateNamespaceW");
        a.open = platform::FindFunction<NamespaceApi::Open>(kernel, "OpenPrivateNamespaceW");
        a.close = platform::FindFunction<NamespaceApi::Close>(kernel, "ClosePrivateNamespace");
        return a;
    }();
    return api;
}

struct LocalDescriptor {
    PSECURITY_DESCRIPTOR memory = nullptr;
    ~LocalDescriptor() { ::LocalFree(memory); }
};

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    BYTE buffer[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof buffer;
    return sid && ::CreateWellKnownSid(type, nullptr, buffer, &size) && ::EqualSid(sid, buffer);
}

bool IsAdministratorsOrSystem(PSID sid) {
    return IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinLocalSystemSid);
}

// Whether a mutex found under the global name is one that a run of ours
// made: owned by the Administrators group or the system, and open to them
// alone.  Anyone may make an object of that name in the global namespace;
// only an administrator can make it look like this.
bool MadeByOurRun(HANDLE mutex) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    LocalDescriptor descriptor;
    if (::GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                          &owner, nullptr, &dacl, nullptr, &descriptor.memory) != ERROR_SUCCESS)
        return false;
    if (!IsAdministratorsOrSystem(owner) || !dacl) return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) return false;
        if (static_cast<const ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        if (!IsAdministratorsOrSystem(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart)) return false;
    }
    return true;
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

// The first visible top-level window of the process, in the order from
// the top.
BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !::IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

RunLock::Attempt Failure(LockState state, DWORD error) {
    RunLock::Attempt attempt;
    attempt.state = state;
    attempt.error = error;
    return attempt;
}

// The private namespace bounded by the Administrators group, created or
// opened; nullptr with the error when neither can be done.
HANDLE OpenOurNamespace(const NamespaceApi& api, SECURITY_ATTRIBUTES& security, DWORD& error) {
    HANDLE boundary = api.createBoundary(kBoundaryName, 0);
    if (!boundary) {
        error = ::GetLastError() ? ::GetLastError() : ERROR_CALL_NOT_IMPLEMENTED;
        return nullptr;
    }
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    HANDLE found = nullptr;
    error = ERROR_SUCCESS;
    if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
        !api.addSid(&boundary, administrators)) {
        error = ::GetLastError();
    } else {
        // A namespace ends with its last handle: between a failed create and
        // the open, the run that had it may have ended.  Then try again.
        for (int tries = 0; tries < 5 && !found; ++tries) {
            found = api.create(&security, boundary, kNamespacePrefix);
            if (found) break;
            error = ::GetLastError();
            if (error != ERROR_ALREADY_EXISTS) break;
            found = api.open(boundary, kNamespacePrefix);
            if (found) break;
            error = ::GetLastError();
            if (error != ERROR_PATH_NOT_FOUND && error != ERROR_FILE_NOT_FOUND) break;
        }
    }
    api.deleteBoundary(boundary);
    return found;
}

}  // namespace

RunLock::RunLock(platform::UniqueHandle<platform::KernelHandleTraits> mutex, HANDLE privateNamespace,
                 LockPlace place)
    : mutex_(std::move(mutex)), namespace_(privateNamespace), place_(place) {}

RunLock::RunLock(RunLock&& other) noexcept
    : mutex_(std::move(other.mutex_)), namespace_(std::exchange(other.namespace_, nullptr)), place_(other.place_) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        mutex_ = std::move(other.mutex_);
        namespace_ = std::exchange(other.namespace_, nullptr);
        place_ = other.place_;
    }
    return *this;
}

RunLock::~RunLock() { Release(); }

void RunLock::Release() noexcept {
    if (mutex_) ::ReleaseMutex(mutex_.get());
    mutex_.reset();
    // Without the destroy flag: a run waiting for the lock has the namespace
    // open too, and it lives on with that run's handle.
    if (namespace_) Namespaces().close(namespace_, 0);
    namespace_ = nullptr;
}

RunLock::Attempt RunLock::Take(DWORD waitMs) {
    LocalDescriptor descriptor;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kLockDescriptor, SDDL_REVISION_1,
                                                                &descriptor.memory, nullptr))
        return Failure(LockState::Failed, ::GetLastError());
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.memory, FALSE};

    const NamespaceApi& api = Namespaces();
    const LockPlace place = api.Complete() ? LockPlace::PrivateNamespace : LockPlace::GlobalName;
    HANDLE privateNamespace = nullptr;
    if (place == LockPlace::PrivateNamespace) {
        DWORD error = ERROR_SUCCESS;
        privateNamespace = OpenOurNamespace(api, security, error);
        if (!privateNamespace) return Failure(LockState::Failed, error);
    }
    const auto closeNamespace = [&] {
        if (privateNamespace) api.close(privateNamespace, 0);
    };

    ::SetLastError(ERROR_SUCCESS);
    platform::UniqueHandle<platform::KernelHandleTraits> mutex(::CreateMutexW(
        &security, FALSE, place == LockPlace::PrivateNamespace ? kMutexInNamespace : kGlobalLockName));
    const DWORD created = ::GetLastError();
    if (!mutex) {
        closeNamespace();
        // Under the global name, an object that an administrator may not
        // open, or one of another kind, was made by someone else.
        const bool foreign = place == LockPlace::GlobalName &&
                             (created == ERROR_ACCESS_DENIED || created == ERROR_INVALID_HANDLE);
        return Failure(foreign ? LockState::Taken : LockState::Failed, created);
    }
    if (place == LockPlace::GlobalName && created == ERROR_ALREADY_EXISTS && !MadeByOurRun(mutex.get())) {
        closeNamespace();
        return Failure(LockState::Taken, ERROR_ALREADY_EXISTS);
    }

    switch (::WaitForSingleObject(mutex.get(), waitMs)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: {  // its holder ended without releasing it: ours now
            Attempt attempt;
            attempt.state = LockState::Ours;
            attempt.lock.emplace(RunLock(std::move(mutex), privateNamespace, place));
            return attempt;
        }
        case WAIT_TIMEOUT: closeNamespace(); return Failure(LockState::Held, ERROR_SUCCESS);
        default: {
            const DWORD error = ::GetLastError();
            closeNamespace();
            return Failure(LockState::Failed, error);
        }
    }
}

void BringRunningSetupToFront() {
    // The process of the run: by its wizard, or by its progress window,
    // which it keeps (hidden) while a question or a box is up.
    DWORD process = 0;
    for (const char* windowClass : {product::kSetupWindowClass, product::kProgressWindowClass}) {
        if (const HWND window = ::FindWindowA(windowClass, nullptr)) {
            ::GetWindowThreadProcessId(window, &process);
            break;
        }
    }
    if (process == 0 || process == ::GetCurrentProcessId()) return;
    // Its topmost visible window: the question or box that waits for the
    // user, else the wizard or the progress window.
    WindowSearch search{process, nullptr};
    ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;
    if (::IsIconic(search.found)) ::ShowWindow(search.found, SW_RESTORE);
    ::SetForegroundWindow(search.found);
}

}  // namespace kelo::system
