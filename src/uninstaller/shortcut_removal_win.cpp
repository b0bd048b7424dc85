#include "uninstaller/shortcut_removal.h"

#include "product/product.h"
#include "install/same_folder.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "system/shortcut_paths.h"
#include "system/shortcuts.h"
#include "uninstaller/file_removal.h"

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

std::vector<std::wstring> LinksIn(const std::string& folder) {
    std::vector<std::wstring> links;
    const std::wstring wideFolder = platform::FromAnsi(folder);
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(::FindFirstFileW((wideFolder + L"*.lnk").c_str(), &data));
    if (!find) return links;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) links.push_back(wideFolder + data.cFileName);
    } while (::FindNextFileW(find.get(), &data));
    return links;
}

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
    for (const std::string& group : places.groupFolders) {
        for (const std::wstring& link : LinksIn(group)) remove(link);
        RemoveEmptyFolder(group);  // a group that holds the user's own links stays
    }
    // The desktop is the user's: only a link named as the installer names it.
    if (!places.commonDesktop.empty())
        for (const std::wstring& name : productNames)
            remove(platform::FromAnsi(places.commonDesktop) + name + L".lnk");
    if (!places.startup.empty())
        remove(platform::FromAnsi(places.startup + product::kProgramName + ".lnk"));
    return left;
}

}  // namespace kelo::uninstaller
