/*
 * Implements the single-use registry keys with the ANSI registry calls. Each RegistryKey owns the
 * HKEY it opened or created, and platform::UniqueKey closes it when the object goes. Reads go
 * through Query, which sizes and fetches a value's bytes, and then check the type the caller asked
 * for. Writes hand bytes to RegSetValueEx. A tree delete runs from DeleteKeyTree through
 * DeleteTree to DeleteSubkey, taking the view flags from the caller's access mask.
 */
#include "system/registry.h"

#include "platform/system_dlls.h"

#include <cstring>

namespace kelo::system {
namespace {

// The view flags only: RegDeleteKeyExA wants them without the access rights.
REGSAM ViewOf(REGSAM access) { return access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

// Windows XP and Server 2003 have neither RegDeleteTreeA nor (on 32-bit
// systems) RegDeleteKeyExA, so a tree is taken down key by key, and the
// view-aware delete is used only where the system has it.
bool DeleteSubkey(HKEY parent, const std::string& name, REGSAM access) {
    using RegDeleteKeyExAFn = LSTATUS(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);
    // The lookup runs once, on the first delete. Where advapi32 has no RegDeleteKeyExA the pointer
    // is empty, and every delete takes the plain call.
    static const auto deleteKeyEx =
        platform::FindFunction<RegDeleteKeyExAFn>(::GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
    // For the 64-bit mask 0xF013F, ViewOf gives KEY_WOW64_64KEY (0x100), so the key is deleted in
    // the view it was opened in.
    if (deleteKeyEx) return deleteKeyEx(parent, name.c_str(), ViewOf(access), 0) == ERROR_SUCCESS;
    // No views without it: a 32-bit system has only the one.
    return ::RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

// Depth-first: each subkey's tree goes first, then the key itself from its parent. A failure at
// any level stops at once, and what was already deleted stays deleted.
bool DeleteTree(HKEY parent, const std::string& name, REGSAM access, int depth) {
    // The registry nests at most 512 levels; deeper means something is wrong.
    if (depth > 512) return false;
    {
        // This handle closes at the end of the block, before the key itself is deleted.
        platform::UniqueKey key;
        if (::RegOpenKeyExA(parent, name.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return false;
        // 255 characters plus the terminating NUL.
        std::vector<char> buffer(256);  // key names are at most 255 characters
        // Always the first subkey: each one deleted moves the next into its place.
        for (;;) {
            // The length is in and out: RegEnumKeyExA overwrites it with the name's length without
            // the NUL, so it is reset on every pass.
            DWORD length = static_cast<DWORD>(buffer.size());
            const LSTATUS rc = ::RegEnumKeyExA(key.get(), 0, buffer.data(), &length, nullptr,
                                               nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc != ERROR_SUCCESS) return false;
            // Stopping here is needed: index 0 would return the same undeletable subkey again and
            // loop forever.
            if (!DeleteTree(key.get(), std::string(buffer.data(), length), access, depth + 1)) return false;
        }
    }
    // Fails if anything is still below the key.
    return DeleteSubkey(parent, name, access);
}

}  // namespace

// Ownership of the handle passes to the object only on success; a failed open leaves nothing to
// close.
std::optional<RegistryKey> RegistryKey::Open(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return std::nullopt;
    return RegistryKey(key);
}

std::optional<RegistryKey> RegistryKey::Create(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    // An existing key is opened, not replaced. The disposition is not asked for, so the caller
    // cannot tell a new key from an old one.
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryKey(key);
}

// The first call, with no buffer, gets only the type and size. An absent value ends here.
std::optional<std::vector<uint8_t>> RegistryKey::Query(const std::string& name, DWORD& type) const {
    DWORD size = 0;
    if (::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two calls; ask again until it fits.
    std::vector<uint8_t> data;
    // ERROR_MORE_DATA sets size to what is needed, and the buffer grows for another try. Any other
    // error gives nothing.
    for (;;) {
        data.resize(size);
        const LSTATUS rc = ::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS) break;
        if (rc != ERROR_MORE_DATA) return std::nullopt;
    }
    // Trims to the bytes actually returned, which may be fewer than the buffer if the value
    // shrank.
    data.resize(size);
    return data;
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const {
    DWORD type = REG_NONE;
    const std::optional<std::vector<uint8_t>> data = Query(name, type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // "abc" stored with its NUL is 4 bytes and gives "abc". Stored without it, it is 3 bytes and
    // the same. Text after an embedded NUL is dropped.
    std::string text(data->begin(), data->end());
    // Stored strings usually, but not always, carry their terminating NUL.
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::optional<int32_t> RegistryKey::ReadInteger(const std::string& name) const {
    DWORD type = REG_NONE;
    const std::optional<std::vector<uint8_t>> data = Query(name, type);
    // A REG_DWORD of any size other than 4 bytes is refused, so memcpy reads exactly 4.
    if (!data || type != REG_DWORD || data->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value;
    memcpy(&value, data->data(), sizeof value);
    // 0xFFFFFFFF comes back as -1, which mirrors WriteInteger.
    return static_cast<int32_t>(value);
}

std::optional<std::vector<uint8_t>> RegistryKey::ReadBytes(const std::string& name) const {
    DWORD type = REG_NONE;
    // The type is read but not returned.
    return Query(name, type);
}

// Only the type and the size in bytes are fetched, not the data.
std::optional<RegDataInfo> RegistryKey::DataInfo(const std::string& name) const {
    RegDataInfo info;
    if (::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &info.type, nullptr, &info.size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return info;
}

bool RegistryKey::WriteBytes(const std::string& name, DWORD type, const void* data, DWORD size) {
    return ::RegSetValueExA(key_.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value) {
    // The +1 writes the NUL that c_str guarantees: "abc" is 4 bytes.
    return WriteBytes(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

bool RegistryKey::WriteExpandString(const std::string& name, const std::string& value) {
    return WriteBytes(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

bool RegistryKey::WriteWideString(const std::string& name, const std::wstring& value) {
    const std::wstring wideName(name.begin(), name.end());  // value names here are ASCII
    // The size is in bytes with the NUL: L"ab" is 3 × 2 = 6 bytes.
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key_.get(), wideName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()), size) == ERROR_SUCCESS;
}

bool RegistryKey::WriteInteger(const std::string& name, int32_t value) {
    // -1 is stored as 0xFFFFFFFF.
    const DWORD raw = static_cast<DWORD>(value);
    return WriteBytes(name, REG_DWORD, &raw, sizeof raw);
}

bool RegistryKey::DeleteValue(const std::string& name) {
    return ::RegDeleteValueA(key_.get(), name.c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> RegistryKey::ValueNames() const {
    std::vector<std::string> names;
    DWORD count = 0, longest = 0;
    // The longest name length comes without its NUL, hence the +1 below.
    if (::RegQueryInfoKeyA(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                           &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::vector<char> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        // A value that fails to enumerate is skipped, for example one renamed since the count. The
        // list can then be shorter than count.
        if (::RegEnumValueA(key_.get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            names.emplace_back(buffer.data(), length);
    }
    return names;
}

std::vector<std::string> RegistryKey::SubkeyNames() const {
    std::vector<std::string> names;
    std::vector<char> buffer(256);  // key names are at most 255 characters
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS rc = ::RegEnumKeyExA(key_.get(), i, buffer.data(), &length, nullptr, nullptr,
                                           nullptr, nullptr);
        // Any error ends the list, so a failure partway through returns the names found so far.
        if (rc != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

bool KeyExists(HKEY root, const std::string& path, REGSAM access) {
    platform::UniqueKey key;
    // Read rights only, with the caller's view. A key the caller may read but not change still
    // counts as existing.
    return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | ViewOf(access), key.put()) == ERROR_SUCCESS;
}

bool DeleteKeyTree(HKEY root, const std::string& path, REGSAM access) {
    // With an empty path, RegOpenKeyExA would open the root itself and DeleteTree would empty it.
    if (path.empty()) return false;  // never the root itself
    return DeleteTree(root, path, access, 0);
}

}  // namespace kelo::system
