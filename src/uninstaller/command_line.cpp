#include "uninstaller/command_line.h"

#include <cwctype>

namespace kelo::uninstaller {
namespace {

bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && !b[i];
}

// A handle value as the temporary copy's command line carries it: decimal
// digits only, not zero, within 32 bits (kernel handles fit in 32 bits on
// 64-bit Windows too).
bool ParseHandle(const std::wstring& text, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        v = v * 10 + static_cast<uint64_t>(c - L'0');
    }
    if (v == 0 || v > 0xFFFFFFFFu) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// "C:\..." or "\\server\...": the copy must not depend on its current folder.
bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' &&
                       path[2] == L'\\';
    const bool unc = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
    return drive || unc;
}

}  // namespace

Invocation ParseArguments(const std::vector<std::wstring>& arguments) {
    Invocation invocation;
    if (arguments.empty()) {
        invocation.mode = Mode::Ask;
    } else if (arguments.size() == 1 && EqualsIgnoringCase(arguments[0], kSilentArgument)) {
        invocation.mode = Mode::Silent;
    } else if (arguments.size() == 3 && arguments[0] == kFinishArgument &&
               ParseHandle(arguments[1], invocation.waitHandle) && IsFullPath(arguments[2])) {
        invocation.mode = Mode::Finish;
        invocation.originalPath = arguments[2];
    } else {
        invocation = Invocation{};  // Usage, with nothing half-parsed
    }
    return invocation;
}

std::wstring FinishCommandLine(const std::wstring& copyPath, uint32_t waitHandle,
                               const std::wstring& originalPath) {
    return L"\"" + copyPath + L"\" " + kFinishArgument + L" " + std::to_wstring(waitHandle) +
           L" \"" + originalPath + L"\"";
}

}  // namespace kelo::uninstaller
