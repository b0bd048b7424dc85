#include "driver/setup_state.h"
#include "install/file_helpers.h"
#include "system/product_key.h"
#include "system/shortcuts.h"
#include "system/uninstall_entry.h"

#include <exception>

namespace kelo::system {
namespace {

void Write(Registry& reg, const EntryValue& value) {
    if (value.type == EntryValue::Type::Integer)
        reg.WriteInteger(value.name, value.number);
    else
        reg.WriteString(value.name, value.text);
}

}  // namespace

void ApplyRegistration(const RegistrationPlan& plan, const std::function<bool()>& installFiles) {
    Registry& reg = *driver::Setup().Registry;
    try {
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // Not tested: if the key did not open, the first write fails.
        reg.OpenKey(plan.uninstallKey, true);
        for (const EntryValue& value : plan.entryValues) Write(reg, value);

        // Failures from here to the shortcuts are ignored: each step is
        // worth doing on its own.
        for (const std::string& folder : plan.oldGroupFolders) DeleteFolderTree(folder);
        for (const std::string& folder : plan.foldersToCreate)
            ::CreateDirectoryA(folder.c_str(), nullptr);

        // The file installer has told the user what failed; without the
        // files there is nothing to link to or to measure.
        if (!installFiles()) return;

        for (const PlannedShortcut& link : plan.shortcuts)
            CreateShortcut(link.target, link.linkFile, link.arguments, link.description,
                           link.iconIndex);

        if (auto size = EstimatedSizeValue(install::FolderSizeKB(plan.installDir)))
            Write(reg, *size);
        reg.CloseKey();
    } catch (const std::exception&) {
        // Without rights to the entry (or any other failure) the installation
        // step ends quietly; the caller is not told.
    }
    OpenProductUserKey();
}

}  // namespace kelo::system
