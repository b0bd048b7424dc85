#include "install/path_helpers.h"

#include <cstdio>

namespace kelo::install {

void AddBackslash(std::string& path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
}

std::string StripBackslash(const std::string& path) {
    std::string copy = path;
    if (!copy.empty() && copy.back() == '\\') copy.pop_back();
    return copy;
}

std::string TildeName(const std::string& path) {
    std::string copy = path;
    // The last character itself is never examined, so a folder path ending in
    // "\" gets its tilde before the folder's own name.
    for (size_t i = copy.size() >= 2 ? copy.size() - 1 : 0; i-- > 0;) {
        if (copy[i] == '\\') {
            copy.insert(i + 1, 1, '~');
            return copy;
        }
    }
    return "~" + copy;
}

std::string FormatDateStamp(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d", year, month, day);
    return text;
}

}  // namespace kelo::install
