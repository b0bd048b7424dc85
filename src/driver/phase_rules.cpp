#include "driver/phase_rules.h"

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

}  // namespace kelo::driver
