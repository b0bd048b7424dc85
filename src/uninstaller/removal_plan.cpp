#include "uninstaller/removal_plan.h"

#include "product/product.h"
#include "platform/path_helpers.h"
#include "install/payload.h"

namespace kelo::uninstaller {
namespace {

void AddListTargets(std::string list, const std::string& installDir,
                    std::vector<std::string>& files) {
    for (size_t n = install::CountItems(list); n > 0; --n) {
        const std::string item = install::FrontItem(list);
        install::DropFrontItem(list);
        const std::string target = install::ItemTarget(item, installDir).target;
        // The running uninstaller goes last, through its temporary copy.
        if (item != product::kUninstallerFile) files.push_back(target);
        files.push_back(platform::TildeName(target));
    }
}

}  // namespace

FolderRemoval PlanFolderRemoval(const std::string& installDir) {
    FolderRemoval removal;
    AddListTargets(std::string(product::kInstalledFileList) + product::kServiceFileItem, installDir,
                   removal.files);
    AddListTargets(product::kLanguageFileList, installDir, removal.files);
    removal.languageFolder = installDir + install::kLanguageFolder;
    return removal;
}

}  // namespace kelo::uninstaller
