/*
 * Splits a ";"-terminated file list into items and maps each item to its resource name, type and
 * target path. A caller reads FrontItem and then DropFrontItem in turn, and CountItems gives the
 * total for progress.
 */
#include "install/payload.h"

#include <algorithm>

namespace kelo::install {

std::size_t CountItems(std::string_view list) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), ';'));
}

std::string FrontItem(std::string_view list) {
    return std::string(list.substr(0, list.find(';')));
}

void DropFrontItem(std::string& list) {
    const auto end = list.find(';');
    // Text after the last ";" is not an item, so it is left in place rather than removed.
    if (end != std::string::npos) list.erase(0, end + 1);
}

bool ListHasLanguageModules(std::string_view list) {
    return list.find(".lng;") != std::string_view::npos;
}

PayloadItem ItemTarget(const std::string& item, const std::string& installDir) {
    const auto slash = item.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string fileName = item.substr(nameStart);

    PayloadItem result;
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        result.name = fileName;
    } else {
        result.name = fileName.substr(0, dot);
        result.type = fileName.substr(dot + 1);
    }

    // With installDir "C:\App\", "codes.lng" gives name "codes", type "lng" and target
    // "C:\App\language\!codes.lng".
    if (result.type == "lng") {
        std::string written = item;
        // Only the file name is searched, so an install folder or a path
        // that happens to hold "codes" is never changed.
        const auto codes = fileName.find("codes");
        if (codes != std::string::npos) written.insert(nameStart + codes, 1, '!');
        result.target = installDir + kLanguageFolder + written;
    } else if (slash == std::string::npos) {
        result.target = installDir + item;
    } else {
        result.target = item;
    }
    return result;
}

}  // namespace kelo::install
