/*
 * Pure helpers of the preparation and completion phases, over strings and vectors only. A file
 * list is one string of items, walked by install::CountItems, FrontItem and DropFrontItem, with
 * each item's target resolved against an install folder. CompletionFileList builds such a list,
 * and ListTargetsMissing and PreparedFilesStillMissing turn lists into the target paths that
 * remain uninstalled.
 */
#include "driver/phase_rules.h"

#include "install/payload.h"
#include "platform/path_helpers.h"
#include "product/product.h"

#include <algorithm>

namespace kelo::driver {

std::string CompletionFileList(bool serverWindows, bool installDirChanged,
                               const std::string& languageFileList) {
    std::string list = product::kInstalledFileList;
    // Order of the result: language modules, then installed files, then the service item; for
    // example, a server with a changed folder gets language list + installed list + service item.
    if (serverWindows) list += product::kServiceFileItem;
    if (installDirChanged) list = languageFileList + list;
    return list;
}

bool ShouldCarryOverSettings(bool vistaOrLater, double defaultUserKeyTime, double userKeyTime) {
    // The comparison is strict, so equal times give false on Vista and later; a missing default
    // key, time 0, is never newer than an existing user key.
    return !vistaOrLater || defaultUserKeyTime > userKeyTime;
}

std::wstring CompletionMessageArgument(const std::wstring& name, const std::wstring& version,
                                       const std::wstring& description) {
    return name + L" " + version + L"\r\n" + description;
}

namespace {

std::vector<std::string> ListTargets(const std::string& fileList, const std::string& installDir) {
    std::vector<std::string> targets;
    std::string rest = fileList;
    // Each pass takes the front item's target and then drops that item, so the targets keep the
    // list's order.
    for (std::size_t k = install::CountItems(fileList); k > 0; --k) {
        targets.push_back(install::ItemTarget(install::FrontItem(rest), installDir).target);
        install::DropFrontItem(rest);
    }
    return targets;
}

}  // namespace

std::vector<std::string> ListTargetsMissing(const std::string& fileList, const std::string& installDir,
                                            const install::FileListResult& result) {
    // A list that ran reports only its failures; one that never ran has every target missing.
    return result.ran ? result.failedTargets : ListTargets(fileList, installDir);
}

std::vector<std::string> PreparedFilesStillMissing(const std::vector<std::string>& preparationMissing,
                                                   const std::string& preparedDir, bool installDirChanged,
                                                   const std::string& completionFileList) {
    std::vector<std::string> missing;
    // A changed folder makes preparation's files irrelevant, so the result is empty.
    if (installDirChanged) return missing;
    const std::vector<std::string> completionTargets = ListTargets(completionFileList, preparedDir);
    for (const std::string& target : preparationMissing)
        if (std::find(completionTargets.begin(), completionTargets.end(), target) == completionTargets.end())
            missing.push_back(target);
    return missing;
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
    std::wstring joined;
    // {"a", "b"} gives "a\r\nb"; an empty vector gives an empty string.
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? L"" : L"\r\n") + lines[i];
    return joined;
}

}  // namespace kelo::driver
