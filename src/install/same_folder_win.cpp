#include "install/same_folder.h"

#include "platform/path_helpers.h"
#include "platform/system_dlls.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kelo::install {
namespace {

// The full path with ".", ".." and short names resolved, without a trailing
// backslash except at a drive's root; the text as given when Windows cannot
// resolve it.
std::string Resolved(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    DWORD n = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);

    // Long names only for a path that exists; the full path otherwise.
    std::string longer(MAX_PATH, '\0');
    n = ::GetLongPathNameA(full.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (n >= longer.size()) {
        longer.resize(n);
        n = ::GetLongPathNameA(full.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    }
    if (n != 0 && n < longer.size()) {
        longer.resize(n);
        full = longer;
    }
    while (full.size() > 3 && platform::EndsInBackslash(full)) full.pop_back();
    return full;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Names compare as the file system does: ordinal, without regard to case.
// CompareStringOrdinal came with Vista, so it is looked up; Windows XP
// compares the upper-cased characters one by one instead.
bool SameName(const std::string& a, const std::string& b) {
    std::wstring wa = Wide(a), wb = Wide(b);
    using CompareStringOrdinalFn = int(WINAPI*)(LPCWCH, int, LPCWCH, int, BOOL);
    static const auto compareOrdinal = platform::FindFunction<CompareStringOrdinalFn>(
        ::GetModuleHandleA("kernel32.dll"), "CompareStringOrdinal");
    if (compareOrdinal)
        return compareOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
    if (wa.size() != wb.size()) return false;
    if (!wa.empty()) {
        ::CharUpperBuffW(wa.data(), static_cast<DWORD>(wa.size()));
        ::CharUpperBuffW(wb.data(), static_cast<DWORD>(wb.size()));
    }
    return wa == wb;
}

// FILE_ID_INFO, as GetFileInformationByHandleEx fills it for FileIdInfo.
struct FileIdInfo {
    ULONGLONG volumeSerialNumber;
    BYTE fileId[16];
};
constexpr int kFileIdInfoClass = 18;  // FileIdInfo, Windows 8 and later

// The identity of an existing folder: its 128-bit id where Windows has it,
// else the volume serial and the 64-bit file index.
std::optional<FolderIdentity> IdentityOf(const std::string& path) {
    platform::UniqueFile folder(::CreateFileA(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(folder.get(), &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;

    FolderIdentity identity;
    using GetInformationExFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
    static const auto getInformationEx = platform::FindFunction<GetInformationExFn>(
        ::GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx");
    FileIdInfo id{};
    if (getInformationEx && getInformationEx(folder.get(), kFileIdInfoClass, &id, sizeof id)) {
        identity.source = FolderIdentity::Source::FileIdInfo;
        identity.volume = id.volumeSerialNumber;
        std::copy(std::begin(id.fileId), std::end(id.fileId), identity.id.begin());
        return identity;
    }
    identity.source = FolderIdentity::Source::FileIndex;
    identity.volume = info.dwVolumeSerialNumber;
    const uint64_t index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    for (int i = 0; i < 8; ++i) identity.id[i] = static_cast<uint8_t>(index >> (8 * i));
    return identity;
}

}  // namespace

bool IsSameFolder(const std::string& a, const std::string& b) {
    // Folders that exist are compared by what Windows opens: names can
    // mislead (a trailing blank may be dropped by one call and kept by the
    // next, which then makes another folder).
    switch (CompareIdentities(IdentityOf(a), IdentityOf(b))) {
    case Sameness::Same: return true;
    case Sameness::Different: return false;
    case Sameness::Unknown: break;
    }
    return SameName(Resolved(a), Resolved(b));
}

}  // namespace kelo::install
