#include "platform/file_helpers.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "system/product_key.h"
#include "system/shortcuts.h"
#include "system/uninstall_entry.h"

namespace kelo::system {
namespace {

void Write(Registry& reg, const EntryValue& value) {
    switch (value.type) {
        case EntryValue::Type::Integer: reg.WriteInteger(value.name, value.number); break;
        case EntryValue::Type::WideString: reg.WriteWideString(value.name, value.wideText); break;
        case EntryValue::Type::String: reg.WriteString(value.name, value.text); break;
    }
}

// Values 1 to 12 of the entry, its key left open; false when the registry
// refused them (without administrator rights, for one).
bool WriteEntry(Registry& reg, const RegistrationPlan& plan) {
    try {
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // Not tested: if the key did not open, the first write fails.
        reg.OpenKey(plan.uninstallKey, true);
        for (const EntryValue& value : plan.entryValues) Write(reg, value);
        return true;
    } catch (const SetupError&) {
        return false;
    }
}

// Failures here are ignored: each step is worth doing on its own.
void ReplaceOldGroups(const RegistrationPlan& plan) {
    for (const std::string& folder : plan.oldGroupFolders) DeleteFolderTree(folder);
    for (const std::string& folder : plan.foldersToCreate) ::CreateDirectoryA(folder.c_str(), nullptr);
}

}  // namespace

RegistrationOutcome ApplyRegistration(const RegistrationPlan& plan, REGSAM access,
                                      const std::function<install::FileListResult()>& installFiles) {
    Registry reg(access);
    RegistrationOutcome outcome;
    outcome.linksSkipped = plan.linksSkipped;

    if (!plan.entryOnceFilesAreIn) {
        if (!WriteEntry(reg, plan)) {
            // Nothing else is touched: no group removed, no file installed.
            outcome.entryFailed = true;
            outcome.missingFiles = plan.fileTargets;
            CreateProductUserKey(access);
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
            CreateProductUserKey(access);  // the entry still names the installation that works
            return outcome;
        }
        if (!WriteEntry(reg, plan)) {
            outcome.entryFailed = true;
            CreateProductUserKey(access);
            return outcome;
        }
        ReplaceOldGroups(plan);
    }

    for (const PlannedShortcut& link : plan.shortcuts) {
        const std::wstring linkFile = platform::FromAnsi(link.folder) + link.fileName;
        if (!CreateShortcut(link.target, linkFile, link.arguments, link.description, link.iconIndex))
            outcome.failedShortcuts.push_back(linkFile);
    }

    try {
        if (auto size = EstimatedSizeValue(platform::FolderSizeKB(plan.installDir)))
            Write(reg, *size);
    } catch (const SetupError&) {
        // The size only informs the list of programs; the entry works without it.
    }
    reg.CloseKey();
    CreateProductUserKey(access);
    return outcome;
}

}  // namespace kelo::system
