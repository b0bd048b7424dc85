#include "uninstaller/shortcut_removal.h"

#include "driver/product.h"
#include "platform/unique_handle.h"
#include "system/shortcut_paths.h"
#include "system/shortcuts.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/folder_identity.h"

namespace kelo::uninstaller {
namespace {

bool PointsInto(const std::string& link, const std::string& installDir) {
    const std::optional<std::string> target = system::ShortcutTarget(link);
    return target && SameFolder(system::FolderPartOf(*target), installDir);
}

// Deletes the link when it is the installation's; false when it stays.
bool RemoveIfOurs(const std::string& link, const std::string& installDir) {
    if (::GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    if (!PointsInto(link, installDir)) return true;
    return DeleteFiles({link}, 0).empty();
}

std::vector<std::string> LinksIn(const std::string& folder) {
    std::vector<std::string> links;
    WIN32_FIND_DATAA data;
    platform::UniqueFind find(::FindFirstFileA((folder + "*.lnk").c_str(), &data));
    if (!find) return links;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) links.push_back(folder + data.cFileName);
    } while (::FindNextFileA(find.get(), &data));
    return links;
}

}  // namespace

std::vector<std::string> RemoveShortcuts(const ShortcutPlaces& places,
                                         const std::vector<std::string>& productNames,
                                         const std::string& installDir) {
    std::vector<std::string> left;
    auto remove = [&](const std::string& link) {
        if (!RemoveIfOurs(link, installDir)) left.push_back(link);
    };
    for (const std::string& group : places.groupFolders) {
        for (const std::string& link : LinksIn(group)) remove(link);
        RemoveEmptyFolder(group);  // a group that holds the user's own links stays
    }
    // The desktop is the user's: only a link named as the installer names it.
    if (!places.commonDesktop.empty())
        for (const std::string& name : productNames) remove(places.commonDesktop + name + ".lnk");
    if (!places.startup.empty()) remove(places.startup + driver::kProgramName + ".lnk");
    return left;
}

}  // namespace kelo::uninstaller
