#include "ui/wizard_rules.h"

namespace kelo::ui {
namespace {

// Lower-cases the ASCII letters only: the path's other bytes are in the
// system code page and must not be touched by the C library's locale.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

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
    const std::size_t serverEnd = folder.find('\\', 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return false;
    const std::size_t shareEnd = folder.find('\\', serverEnd + 1);
    return shareEnd != std::string::npos && shareEnd > serverEnd + 1;
}

FolderVerdict JudgeDestination(const std::string& folder) {
    if (LowerAscii(folder).find(kProductWord) == std::string::npos)
        return FolderVerdict::MissingProductWord;
    if (!IsFullyQualifiedFolder(folder)) return FolderVerdict::NotAFullPath;
    return FolderVerdict::Acceptable;
}

}  // namespace kelo::ui
