#include "uninstaller/registration_removal.h"

#include "product/product.h"
#include "install/same_folder.h"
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

std::vector<std::string> EntriesNaming(REGSAM access, const std::vector<std::string>& keyPaths,
                                       const std::string& installDir) {
    std::vector<std::string> named;
    for (const std::string& keyPath : keyPaths) {
        // A value of another type runs nothing, here or anywhere: it names no folder.
        const std::optional<std::string> folder = system::RegisteredInstallFolder(access, keyPath);
        if (folder && install::IsSameFolder(*folder, installDir)) named.push_back(keyPath);
    }
    return named;
}

std::vector<std::string> DeleteEntries(REGSAM access, const std::vector<std::string>& keyPaths) {
    std::vector<std::string> left;
    for (const std::string& keyPath : keyPaths)
        if (!system::DeleteKeyTree(HKEY_LOCAL_MACHINE, keyPath, access) &&
            system::KeyExists(HKEY_LOCAL_MACHINE, keyPath, access))
            left.push_back(kMachine + keyPath);
    return left;
}

std::vector<std::string> RemoveCompatibilityMarks(REGSAM access, const std::string& installDir) {
    std::vector<std::string> left;
    std::optional<system::RegistryKey> layers =
        system::RegistryKey::Open(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, access);
    if (!layers) return left;  // no marks at all
    for (const std::string& name : layers->ValueNames()) {
        if (!IsProgramIn(name, installDir)) continue;
        if (!layers->DeleteValue(name))
            left.push_back(kMachine + std::string(product::kAppCompatLayersKey) + "\\" + name);
    }
    return left;
}

}  // namespace kelo::uninstaller
