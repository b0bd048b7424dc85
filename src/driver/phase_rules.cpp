#include "driver/phase_rules.h"

#include "product/product.h"

#include "platform/path_helpers.h"

namespace kelo::driver {

std::string CompletionFileList(bool serverWindows, bool installDirChanged,
                               const std::string& languageFileList) {
    std::string list = product::kInstalledFileList;
    if (serverWindows) list += product::kServiceFileItem;
    if (installDirChanged) list = languageFileList + list;
    return list;
}

bool ShouldCarryOverSettings(bool vistaOrLater, double defaultUserKeyTime, double userKeyTime) {
    return !vistaOrLater || defaultUserKeyTime > userKeyTime;
}

std::wstring CompletionMessageArgument(const std::wstring& name, const std::wstring& version,
                                       const std::wstring& description) {
    return name + L" " + version + L"\r\n" + description;
}

std::wstring NotInstalledList(bool entryFailed, const std::wstring& entryText,
                              const std::vector<std::wstring>& missingTargets) {
    std::vector<std::wstring> lines;
    if (entryFailed) lines.push_back(entryText);
    for (const std::wstring& target : missingTargets)
        lines.push_back(target.substr(target.find_last_of(L'\\') + 1));
    return JoinLines(lines);
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
    std::wstring joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? L"" : L"\r\n") + lines[i];
    return joined;
}

}  // namespace kelo::driver
