#include "uninstaller/registration_removal.h"

#include "product/product.h"
#include "install/same_folder.h"
#include "platform/setup_error.h"
#include "system/shell_folders.h"
#include "system/shortcut_paths.h"

namespace kelo::uninstaller {
namespace {

const char kMachine[] = "HKEY_LOCAL_MACHINE\\";

bool IsProgramIn(const std::string& path, const std::string& installDir) {
    const std::string folder = system::FolderPartOf(path);
    std::string name = path.substr(folder.size());
    std::string program = std::string(product::kProgramName) + ".exe";
    ::CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    ::CharLowerBuffA(program.data(), static_cast<DWORD>(program.size()));
    return name == program && install::IsSameFolder(folder, installDir);
}

}  // namespace

std::vector<std::string> EntriesNaming(system::Registry& reg, const std::vector<std::string>& keyPaths,
                                       const std::string& installDir) {
    std::vector<std::string> named;
    for (const std::string& keyPath : keyPaths) {
        std::optional<std::string> folder;
        try {
            folder = system::RegisteredInstallFolder(reg, keyPath);
        } catch (const SetupError&) {
            // A value of another type runs nothing, here or anywhere.
        }
        if (folder && install::IsSameFolder(*folder, installDir)) named.push_back(keyPath);
    }
    return named;
}

std::vector<std::string> DeleteEntries(system::Registry& reg, const std::vector<std::string>& keyPaths) {
    std::vector<std::string> left;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    for (const std::string& keyPath : keyPaths)
        if (!reg.DeleteKey(keyPath) && reg.KeyExists(keyPath)) left.push_back(kMachine + keyPath);
    return left;
}

std::vector<std::string> RemoveCompatibilityMarks(system::Registry& reg, const std::string& installDir) {
    std::vector<std::string> left;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(product::kAppCompatLayersKey, false)) return left;  // no marks at all
    for (const std::string& name : reg.GetValueNames()) {
        if (!IsProgramIn(name, installDir)) continue;
        if (!reg.DeleteValue(name))
            left.push_back(kMachine + std::string(product::kAppCompatLayersKey) + "\\" + name);
    }
    reg.CloseKey();
    return left;
}

}  // namespace kelo::uninstaller
