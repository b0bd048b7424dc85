/*
 * Gathers the names the "*.lng" pattern matches in one folder, in the order the find calls return
 * them.
 */
#include "lang/module_listing.h"

#include "platform/unique_handle.h"

namespace kelo::lang {

std::vector<std::string> ListModuleFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    platform::UniqueFind find(::FindFirstFileA((folder + "*.lng").c_str(), &data));
    if (!find) return names;
    do {
        // Folders whose names match are dropped.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
    } while (::FindNextFileA(find.get(), &data));
    return names;
}

}  // namespace kelo::lang
