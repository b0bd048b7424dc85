#include "driver/phase_rules.h"

#include "install/path_helpers.h"

namespace kelo::driver {

std::string CompletionFileList(bool serverWindows, bool installDirChanged,
                               const std::string& languageFileList) {
    std::string list = kInstalledFileList;
    if (serverWindows) list += kServiceFileItem;
    if (installDirChanged) list = languageFileList + list;
    return list;
}

bool ShouldCarryOverSettings(bool vistaOrLater, double defaultUserKeyTime, double userKeyTime) {
    return !vistaOrLater || defaultUserKeyTime > userKeyTime;
}

std::string CompletionMessageArgument(const std::string& name, const std::string& version,
                                      const std::string& description) {
    return name + " " + version + "\r\n" + description;
}

std::string NotInstalledList(bool entryFailed, const std::string& entryText,
                             const std::vector<std::string>& missingTargets) {
    std::vector<std::string> lines;
    if (entryFailed) lines.push_back(entryText);
    for (const std::string& target : missingTargets)
        lines.push_back(target.substr(install::LastBackslash(target) + 1));
    return JoinLines(lines);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? "" : "\r\n") + lines[i];
    return joined;
}

}  // namespace kelo::driver
