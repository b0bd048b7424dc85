#include "system/held_files.h"

#include "platform/system_dlls.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

#include <windows.h>
#include <restartmanager.h>

namespace kelo::system {
namespace {

// Opened for what a replacement needs, shared with nobody: a file that
// another program has open fails with a sharing or lock violation.
// "Access denied" is no sign of another program (a read-only file, whose
// replacement by a rename still works) and counts as free.
bool IsHeld(const std::string& path) {
    platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The Restart Manager of Windows Vista and later, looked up at run time.
struct RestartManager {
    using Start = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
    using Register = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
    using List = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
    using End = DWORD(WINAPI*)(DWORD);
    Start start = nullptr;
    Register add = nullptr;
    List list = nullptr;
    End end = nullptr;
};

const RestartManager& Manager() {
    static const RestartManager manager = [] {
        const HMODULE dll = platform::LoadSystemLibrary("rstrtmgr.dll");
        RestartManager m;
        m.start = platform::FindFunction<RestartManager::Start>(dll, "RmStartSession");
        m.add = platform::FindFunction<RestartManager::Register>(dll, "RmRegisterResources");
        m.list = platform::FindFunction<RestartManager::List>(dll, "RmGetList");
        m.end = platform::FindFunction<RestartManager::End>(dll, "RmEndSession");
        if (!m.start || !m.add || !m.list || !m.end) m = {};
        return m;
    }();
    return manager;
}

// The programs that hold the file, by the names the Restart Manager gives
// them; none where it is missing or cannot tell.
std::vector<std::wstring> ProgramsHolding(const std::wstring& path) {
    const RestartManager& rm = Manager();
    std::vector<std::wstring> programs;
    if (!rm.start) return programs;
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (rm.start(&session, 0, key) != ERROR_SUCCESS) return programs;
    LPCWSTR files[] = {path.c_str()};
    if (rm.add(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        std::vector<RM_PROCESS_INFO> found(4);
        DWORD reasons = 0;
        for (int tries = 0; tries < 3; ++tries) {
            UINT needed = 0;
            UINT count = static_cast<UINT>(found.size());
            const DWORD result = rm.list(session, &needed, &count, found.data(), &reasons);
            if (result == ERROR_MORE_DATA) {  // more programs than room: again with room for all
                found.resize(needed);
                continue;
            }
            if (result == ERROR_SUCCESS)
                for (UINT i = 0; i < count; ++i) programs.emplace_back(found[i].strAppName);
            break;
        }
    }
    rm.end(session);
    return programs;
}

}  // namespace

std::vector<HeldFile> FindHeldFiles(const std::vector<std::string>& paths) {
    std::vector<HeldFile> held;
    for (const std::string& path : paths) {
        if (!IsHeld(path)) continue;
        const std::wstring wide = platform::FromAnsi(path);
        held.push_back({wide, ProgramsHolding(wide)});
    }
    return held;
}

}  // namespace kelo::system
