#include "install/folder_security.h"

namespace kelo::install {
namespace {

constexpr uint32_t kDelete = 0x00010000;
constexpr uint32_t kDeleteChild = 0x0040;          // FILE_DELETE_CHILD
constexpr uint32_t kWriteDac = 0x00040000;
constexpr uint32_t kWriteOwner = 0x00080000;
constexpr uint32_t kGenericAll = 0x10000000;

// What swaps a folder: taking it over, renaming or deleting it, or the next
// one on the way through it.  A root keeps its place whatever its DELETE.
constexpr uint32_t kTakeOver = kWriteDac | kWriteOwner | kGenericAll;
constexpr uint32_t kSwapRights = kTakeOver | kDelete | kDeleteChild;
constexpr uint32_t kSwapRootRights = kTakeOver | kDeleteChild;

// Whether an entry gives its rights to someone who is not trusted; CREATOR
// OWNER and OWNER RIGHTS stand for the folder's owner.
bool Untrusted(const AccessEntry& e, Who owner) {
    const Who who = e.who == Who::Owner ? owner : e.who;
    return who != Who::Trusted;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The length of the root of a full path: "C:\" or "\\server\share\"; 0 for
// another form.
std::size_t RootLength(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\') {
        const std::size_t server = path.find('\\', 2);
        if (server == std::string::npos || server == 2) return 0;
        const std::size_t share = path.find('\\', server + 1);
        if (share == server + 1) return 0;
        return share == std::string::npos ? 0 : share + 1;
    }
    return 0;
}

}  // namespace

bool IsSafeFolder(const FolderAcl& acl) {
    if (acl.owner != Who::Trusted || !acl.dacl) return false;
    for (const AccessEntry& e : *acl.dacl)
        if (e.allow && Untrusted(e, acl.owner) && (e.mask & kWriteRights) != 0) return false;
    return true;
}

bool CanBeSwapped(const FolderAcl& acl, bool root) {
    if (acl.owner != Who::Trusted || !acl.dacl) return true;
    const uint32_t rights = root ? kSwapRootRights : kSwapRights;
    for (const AccessEntry& e : *acl.dacl) {
        if (!e.allow || (e.flags & kInheritOnlyAce) != 0) continue;
        if (Untrusted(e, acl.owner) && (e.mask & rights) != 0) return true;
    }
    return false;
}

PathVerdict JudgePath(const std::vector<PathFolder>& parents, bool volumeKeepsPermissions) {
    if (!volumeKeepsPermissions) return {PathVerdict::Kind::NoPermissions, {}};
    for (const PathFolder& parent : parents)
        if (!parent.acl || CanBeSwapped(*parent.acl, parent.root))
            return {PathVerdict::Kind::Swappable, parent.path};
    return {};
}

std::vector<std::string> FoldersAbove(const std::string& folder) {
    std::vector<std::string> above;
    const std::size_t root = RootLength(folder);
    if (root == 0 || folder.size() <= root) return above;
    above.push_back(folder.substr(0, root));
    // Every backslash before the folder's own final one ends a folder above it.
    const std::size_t last = folder.back() == '\\' ? folder.size() - 1 : folder.size();
    for (std::size_t slash = folder.find('\\', root); slash != std::string::npos && slash < last;
         slash = folder.find('\\', slash + 1))
        above.push_back(folder.substr(0, slash + 1));
    return above;
}

std::vector<std::string> FoldersOnTheWay(const std::string& fullPath, const std::string& finalPath) {
    std::vector<std::string> way;
    for (const std::string* path : {&fullPath, &finalPath})
        for (std::string& folder : FoldersAbove(*path)) {
            bool known = false;
            for (const std::string& seen : way) known = known || SameText(seen, folder);
            if (!known) way.push_back(std::move(folder));
        }
    return way;
}

std::wstring WithoutFinalPrefix(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

bool IsAtOrBelow(const std::string& folder, const std::string& parent) {
    return !parent.empty() && folder.size() >= parent.size() && SameText(folder.substr(0, parent.size()), parent);
}

}  // namespace kelo::install
