#include "system/shortcut_paths.h"

namespace kelo::system {

std::string FolderPartOf(const std::string& path) {
    const size_t end = path.find_last_of("\\:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace kelo::system
