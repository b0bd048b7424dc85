/*
 * Two paths are the same folder when both open as folders with equal volume serial and file index;
 * otherwise their lowercased texts without a trailing backslash decide.
 */
#include "uninstaller/folder_identity.h"

#include "install/path_helpers.h"
#include "platform/unique_handle.h"

#include <optional>

namespace kelo::uninstaller {
namespace {

struct FolderId {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    bool operator==(const FolderId&) const = default;
};

// Yields no id for a path that cannot be opened, or that opens as a file, since
// FILE_FLAG_BACKUP_SEMANTICS also lets folders open.
std::optional<FolderId> IdOf(const std::string& folder) {
    // No access beyond the attributes, and every kind of sharing: the probe
    // must not stand in the way of anyone, the uninstaller included.
    platform::UniqueFile handle(::CreateFileA(
        folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle.get(), &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::string Lowered(const std::string& folder) {
    std::string text = install::StripBackslash(folder);
    ::CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

bool SameFolder(const std::string& a, const std::string& b) {
    const std::optional<FolderId> idA = IdOf(a);
    const std::optional<FolderId> idB = IdOf(b);
    // Both need an id: when only one exists, the texts decide instead.
    if (idA && idB) return *idA == *idB;
    return Lowered(a) == Lowered(b);
}

}  // namespace kelo::uninstaller
