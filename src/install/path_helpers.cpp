#include "install/path_helpers.h"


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
    // The year as it is, month and day with at least two digits.
    const auto twoDigits = [](int n) {
        return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
    };
    return std::to_string(year) + twoDigits(month) + twoDigits(day);
}

}  // namespace kelo::install
