#include "uninstaller/shortcut_removal.h"

#include "product/product.h"
#include "install/same_folder.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "system/shortcut_paths.h"
#include "system/shortcuts.h"

namespace kelo::uninstaller {
namespace {

bool PointsInto(const std::wstring& link, const std::string& installDir) {
    const std::optional<std::string> target = system::ShortcutTarget(link);
    return target && install::IsSameFolder(system::FolderPartOf(*target), installDir);
}

// The link deleted as DeleteFiles deletes a file: a read-only attribute
// does not keep it, and a link that is already gone is no failure.
bool DeleteLink(const std::wstring& link) {
    ::SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileW(link.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Deletes the link when it is the installation's; false when it stays.
bool RemoveIfOurs(const std::wstring& link, const std::string& installDir) {
    if (::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    if (!PointsInto(link, installDir)) return true;
    return DeleteLink(link);
}

std::vector<std::wstring> LinksIn(const std::wstring& folder) {
    std::vector<std::wstring> links;
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(::FindFirstFileW((folder + L"*.lnk").c_str(), &data));
    if (!find) return links;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) links.push_back(folder + data.cFileName);
    } while (::FindNextFileW(find.get(), &data));
    return links;
}

// A group that is left empty goes; one that holds the user's own things stays.
void RemoveIfEmpty(const std::wstring& folder) { ::RemoveDirectoryW(folder.c_str()); }

// For the report only: a character the system's code page lacks shows as "?".
std::string ForReport(const std::wstring& link) {
    const int size = static_cast<int>(link.size());
    const int length = ::WideCharToMultiByte(CP_ACP, 0, link.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) ::WideCharToMultiByte(CP_ACP, 0, link.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::vector<std::string> RemoveShortcuts(const ShortcutPlaces& places,
                                         const std::vector<std::wstring>& productNames,
                                         const std::string& installDir) {
    std::vector<std::string> left;
    auto remove = [&](const std::wstring& link) {
        if (!RemoveIfOurs(link, installDir)) left.push_back(ForReport(link));
    };
    for (const std::wstring& group : places.groupFolders) {
        for (const std::wstring& link : LinksIn(group)) remove(link);
        RemoveIfEmpty(group);
    }
    // The desktop is the user's: only a link named as the installer names it.
    if (!places.commonDesktop.empty())
        for (const std::wstring& name : productNames) remove(places.commonDesktop + name + L".lnk");
    if (!places.startup.empty()) remove(places.startup + platform::FromAnsi(product::kProgramName) + L".lnk");
    return left;
}

}  // namespace kelo::uninstaller
