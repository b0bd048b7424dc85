/*
 * Cuts a path just after its last backslash, or after its drive colon when that comes later.
 */
#include "system/shortcut_paths.h"

#include "platform/path_helpers.h"

namespace kelo::system {

std::string FolderPartOf(const std::string& path) {
    // ":" never occurs inside a double-byte character; "\" may.
    const size_t colon = path.find_last_of(':');
    size_t end = platform::LastBackslash(path);
    // For "C:file.txt" there is no backslash, so the colon at index 1 ends the folder part: "C:".
    if (colon != std::string::npos && (end == std::string::npos || colon > end)) end = colon;
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace kelo::system
