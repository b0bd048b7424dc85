#include "ui/wizard_rules.h"

#include "platform/path_helpers.h"

namespace kelo::ui {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

NextAction NextActionFor(bool optionsVisible) {
    return optionsVisible ? NextAction::ConfirmFolder : NextAction::ShowOptions;
}

bool IsFullyQualifiedFolder(const std::string& folder) {
    if (folder.size() >= 3 && IsAsciiLetter(folder[0]) && folder[1] == ':' && folder[2] == '\\')
        return true;
    // "\\server\share\": both names present.
    if (folder.rfind("\\\\", 0) != 0) return false;
    // A server or share name may hold a double-byte character whose second
    // byte is 0x5C.
    const std::size_t serverEnd = platform::FindBackslash(folder, 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return false;
    const std::size_t shareEnd = platform::FindBackslash(folder, serverEnd + 1);
    return shareEnd != std::string::npos && shareEnd > serverEnd + 1;
}

FolderVerdict JudgeDestination(const std::string& folder) {
    // ASCII letters only, compared character by character: the path's other
    // bytes are in the system code page, where a trail byte may look like a
    // letter.
    if (!platform::ContainsWord(folder, kProductWord))
        return FolderVerdict::MissingProductWord;
    if (!IsFullyQualifiedFolder(folder)) return FolderVerdict::NotAFullPath;
    return FolderVerdict::Acceptable;
}

}  // namespace kelo::ui
