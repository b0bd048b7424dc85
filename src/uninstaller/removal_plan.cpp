/*
 * Derives the removal from the installer's own item lists (each target plus its tilde copy) and
 * turns uninstall-entry evidence into a verdict and key lists.
 */
#include "uninstaller/removal_plan.h"

#include "product/product.h"
#include "platform/path_helpers.h"
#include "install/payload.h"

namespace kelo::uninstaller {
namespace {

void AddListTargets(std::string list, const std::string& installDir,
                    std::vector<std::string>& files) {
    // The count is taken once, and each round pops the front item, so the targets follow the
    // list's order.
    for (size_t n = install::CountItems(list); n > 0; --n) {
        const std::string item = install::FrontItem(list);
        install::DropFrontItem(list);
        const std::string target = install::ItemTarget(item, installDir).target;
        // The running uninstaller goes last, through its temporary copy.
        if (item != product::kUninstallerFile) files.push_back(target);
        // Added for every item, the uninstaller's included, so a leftover of its interrupted
        // replacement also goes.
        files.push_back(platform::TildeName(target));
    }
}

}  // namespace

FolderRemoval PlanFolderRemoval(const std::string& installDir) {
    FolderRemoval removal;
    // The service program's item is appended to the list's text, so it is walked like any listed
    // file.
    AddListTargets(std::string(product::kInstalledFileList) + product::kServiceFileItem, installDir,
                   removal.files);
    AddListTargets(product::kLanguageFileList, installDir, removal.files);
    removal.languageFolder = installDir + install::kLanguageFolder;
    return removal;
}

bool ProvesNotRegistered(EntryEvidence native, EntryEvidence wow32) {
    switch (native) {
        case EntryEvidence::NamesOtherFolder: return true;  // the setup goes by it alone
        case EntryEvidence::Absent:
            // With no native entry, the 32-bit one decides: an unreadable one returns false, which
            // keeps the folder.
            return wow32 == EntryEvidence::Absent || wow32 == EntryEvidence::NamesOtherFolder;
        case EntryEvidence::NamesThisFolder:
        case EntryEvidence::Unreadable: return false;
    }
    return false;
}

namespace {

std::vector<std::string> KeysWith(const std::vector<EntryFinding>& entries, EntryEvidence evidence) {
    std::vector<std::string> keys;
    for (const EntryFinding& entry : entries)
        if (entry.evidence == evidence) keys.push_back(entry.keyPath);
    return keys;
}

}  // namespace

std::vector<std::string> EntriesOfThisFolder(const std::vector<EntryFinding>& entries) {
    return KeysWith(entries, EntryEvidence::NamesThisFolder);
}

std::vector<std::string> UnreadEntries(const std::vector<EntryFinding>& entries) {
    return KeysWith(entries, EntryEvidence::Unreadable);
}

}  // namespace kelo::uninstaller
