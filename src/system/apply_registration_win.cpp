#include "platform/file_helpers.h"
#include "platform/text_codec.h"
#include "system/product_key.h"
#include "system/shortcuts.h"
#include "system/uninstall_entry.h"

namespace kelo::system {
namespace {

bool Write(RegistryKey& key, const EntryValue& value) {
    switch (value.type) {
        case EntryValue::Type::Integer: return key.WriteInteger(value.name, value.number);
        case EntryValue::Type::WideString: return key.WriteWideString(value.name, value.wideText);
        case EntryValue::Type::String: return key.WriteString(value.name, value.text);
    }
    return false;
}

// Values 1 to 12 of the entry, written in order until one is refused; the
// entry's key, for the size at the end, or nothing when the key could not
// be made or a value was refused (without administrator rights, for one).
std::optional<RegistryKey> WriteEntry(REGSAM access, const RegistrationPlan& plan) {
    std::optional<RegistryKey> entry = RegistryKey::Create(HKEY_LOCAL_MACHINE, plan.uninstallKey, access);
    if (!entry) return std::nullopt;
    for (const EntryValue& value : plan.entryValues)
        if (!Write(*entry, value)) return std::nullopt;
    return entry;
}

// Every installation leaves the product's settings key of the current user
// in place, whatever became of the entry.
void KeepProductUserKey(REGSAM access) { OpenProductUserKey(access); }

// Failures here are ignored: each step is worth doing on its own.
void ReplaceOldGroups(const RegistrationPlan& plan) {
    for (const std::string& folder : plan.oldGroupFolders) DeleteFolderTree(folder);
    for (const std::string& folder : plan.foldersToCreate) ::CreateDirectoryA(folder.c_str(), nullptr);
}

}  // namespace

RegistrationOutcome ApplyRegistration(const RegistrationPlan& plan, REGSAM access,
                                      const std::function<install::FileListResult()>& installFiles) {
    RegistrationOutcome outcome;
    outcome.linksSkipped = plan.linksSkipped;

    std::optional<RegistryKey> entry;
    if (!plan.entryOnceFilesAreIn) {
        entry = WriteEntry(access, plan);
        if (!entry) {
            // Nothing else is touched: no group removed, no file installed.
            outcome.entryFailed = true;
            outcome.missingFiles = plan.fileTargets;
            KeepProductUserKey(access);
            return outcome;
        }
        ReplaceOldGroups(plan);
    } else {
        // Only the new folders: the old installation keeps its groups until
        // the new one is complete.
        for (const std::string& folder : plan.foldersToCreate)
            ::CreateDirectoryA(folder.c_str(), nullptr);
    }

    const install::FileListResult files = installFiles();
    // The file installer has told the user what failed; without the files
    // there is nothing to link to or to measure.
    if (!files.ran) {
        outcome.missingFiles = plan.fileTargets;
        return outcome;
    }
    outcome.missingFiles = files.failedTargets;

    if (plan.entryOnceFilesAreIn) {
        if (!outcome.missingFiles.empty()) {
            KeepProductUserKey(access);  // the entry still names the installation that works
            return outcome;
        }
        entry = WriteEntry(access, plan);
        if (!entry) {
            outcome.entryFailed = true;
            KeepProductUserKey(access);
            return outcome;
        }
        ReplaceOldGroups(plan);
    }

    for (const PlannedShortcut& link : plan.shortcuts) {
        const std::wstring linkFile = platform::FromAnsi(link.folder) + link.fileName;
        if (!CreateShortcut(link.target, linkFile, link.arguments, link.description, link.iconIndex))
            outcome.failedShortcuts.push_back(linkFile);
    }

    // The size only informs the list of programs; the entry works without
    // it, so a refused write is no failure.
    if (auto size = EstimatedSizeValue(platform::FolderSizeKB(plan.installDir))) Write(*entry, *size);
    KeepProductUserKey(access);
    return outcome;
}

}  // namespace kelo::system
