#include "uninstaller/registration_removal.h"

#include "product/product.h"
#include "install/same_folder.h"
#include "system/shell_folders.h"
#include "platform/text_codec.h"
#include "system/registration_plan.h"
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

std::vector<EntryFinding> ReadEntries(REGSAM access, const std::vector<std::string>& keyPaths,
                                      const std::string& installDir) {
    std::vector<EntryFinding> findings;
    for (const std::string& keyPath : keyPaths) {
        const system::EntryReading entry = system::RegisteredInstallFolder(access, keyPath);
        EntryEvidence evidence = EntryEvidence::Absent;
        if (entry.state == system::EntryState::Unreadable) evidence = EntryEvidence::Unreadable;
        else if (entry.state == system::EntryState::NamesFolder) {
            // A relative folder would be taken from the current one: it
            // names no folder for sure.
            if (!system::IsFullPath(entry.folder)) evidence = EntryEvidence::Unreadable;
            else if (install::IsSameFolder(entry.folder, installDir)) evidence = EntryEvidence::NamesThisFolder;
            else evidence = EntryEvidence::NamesOtherFolder;
        }
        findings.push_back({keyPath, evidence});
    }
    return findings;
}

std::vector<std::string> DeleteEntries(REGSAM access, const std::vector<std::string>& keyPaths) {
    std::vector<std::string> left;
    for (const std::string& keyPath : keyPaths)
        // One that is still there, readable or not, stays.
        if (platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, keyPath, access) != ERROR_SUCCESS &&
            platform::KeyPresence(HKEY_LOCAL_MACHINE, keyPath, access) != platform::Presence::Absent)
            left.push_back(kMachine + keyPath);
    return left;
}

std::vector<std::string> RemoveCompatibilityMarks(REGSAM access, const std::string& installDir) {
    const std::string layersPath = kMachine + std::string(product::kAppCompatLayersKey);
    const platform::KeyLookup layers =
        platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, access);
    if (layers.presence == platform::Presence::Absent) return {};  // no marks at all
    // Marks that cannot be listed may include this folder's: they stay, and
    // the user hears of the key.
    const std::optional<std::vector<std::wstring>> names = layers.key ? layers.key->ValueNames() : std::nullopt;
    if (!names) return {layersPath};

    std::vector<std::string> left;
    std::optional<platform::RegistryKey> writable;
    for (const std::wstring& wideName : *names) {
        // The folder is a path in the system's code page: a name that the
        // code page cannot spell cannot be its program's.
        const std::optional<std::string> name = platform::ToAnsi(wideName);
        if (!name || !IsProgramIn(*name, installDir)) continue;
        if (!writable) writable = platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, access).key;
        if (!writable || writable->DeleteWideValue(wideName) != ERROR_SUCCESS) left.push_back(layersPath + "\\" + *name);
    }
    return left;
}

}  // namespace kelo::uninstaller
