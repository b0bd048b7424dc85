#include "platform/registry.h"

#include "platform/system_dlls.h"
#include "platform/text_codec.h"

#include <cstring>
#include <utility>

namespace kelo::platform {
namespace {

// The view flags only: RegDeleteKeyExW wants them without the access rights.
REGSAM ViewOf(REGSAM access) { return access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

// Windows XP and Server 2003 have neither RegDeleteTree nor (on 32-bit
// systems) RegDeleteKeyEx, so a tree is taken down key by key, and the
// view-aware delete is used only where the system has it.  Names go by
// their UTF-16 spelling: a subkey that the system's code page cannot spell
// would not open by its A name, and the tree would stay.
LSTATUS DeleteSubkey(HKEY parent, const std::wstring& name, REGSAM access) {
    using RegDeleteKeyExWFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
    static const auto deleteKeyEx =
        FindFunction<RegDeleteKeyExWFn>(::GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExW");
    if (deleteKeyEx) return deleteKeyEx(parent, name.c_str(), ViewOf(access), 0);
    // No views without it: a 32-bit system has only the one.
    return ::RegDeleteKeyW(parent, name.c_str());
}

LSTATUS DeleteTree(HKEY parent, const std::wstring& name, REGSAM access, int depth) {
    // The registry nests at most 512 levels; deeper means something is wrong.
    if (depth > 512) return ERROR_CANTREAD;
    {
        UniqueKey key;
        if (const LSTATUS rc = ::RegOpenKeyExW(parent, name.c_str(), 0, access, key.put()); rc != ERROR_SUCCESS)
            return rc;
        std::vector<wchar_t> buffer(256);  // key names are at most 255 characters
        // Always the first subkey: each one deleted moves the next into its place.
        for (;;) {
            DWORD length = static_cast<DWORD>(buffer.size());
            const LSTATUS rc = ::RegEnumKeyExW(key.get(), 0, buffer.data(), &length, nullptr,
                                               nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc != ERROR_SUCCESS) return rc;
            if (const LSTATUS below = DeleteTree(key.get(), std::wstring(buffer.data(), length), access, depth + 1);
                below != ERROR_SUCCESS)
                return below;
        }
    }
    return DeleteSubkey(parent, name, access);
}

}  // namespace

KeyLookup RegistryKey::Open(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS rc = ::RegOpenKeyExA(root, path.c_str(), 0, access, &key);
    return Lookup(rc, key);
}

KeyLookup RegistryKey::Create(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS rc = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                         nullptr, &key, nullptr);
    return Lookup(rc, key);
}

KeyLookup RegistryKey::CreateNew(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LSTATUS rc = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                         nullptr, &key, &disposition);
    KeyLookup found = Lookup(rc, key);
    if (found.key && disposition != REG_CREATED_NEW_KEY) {
        found.key.reset();
        found.status = ERROR_ALREADY_EXISTS;
    }
    return found;
}

LSTATUS RegistryKey::Flush() const { return ::RegFlushKey(key_.get()); }

std::optional<std::vector<uint8_t>> RegistryKey::Query(const std::string& name, DWORD& type) const {
    DWORD size = 0;
    if (::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two calls; ask again until it fits.
    std::vector<uint8_t> data;
    for (;;) {
        data.resize(size);
        const LSTATUS rc = ::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS) break;
        if (rc != ERROR_MORE_DATA) return std::nullopt;
    }
    data.resize(size);
    return data;
}

std::optional<std::string> TextOf(const RegData& data) {
    if (data.type != REG_SZ && data.type != REG_EXPAND_SZ) return std::nullopt;
    std::string text(data.bytes.begin(), data.bytes.end());
    // Stored strings usually, but not always, carry their terminating NUL.
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::optional<std::wstring> WideTextOf(const RegData& data) {
    if (data.type != REG_SZ && data.type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring text(data.bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.bytes.data(), text.size() * sizeof(wchar_t));
    if (auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const {
    DWORD type = REG_NONE;
    std::optional<std::vector<uint8_t>> data = Query(name, type);
    if (!data) return std::nullopt;
    return TextOf({type, std::move(*data)});
}

std::optional<int32_t> RegistryKey::ReadInteger(const std::string& name) const {
    DWORD type = REG_NONE;
    const std::optional<std::vector<uint8_t>> data = Query(name, type);
    if (!data || type != REG_DWORD || data->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value;
    memcpy(&value, data->data(), sizeof value);
    return static_cast<int32_t>(value);
}

std::optional<std::vector<uint8_t>> RegistryKey::ReadBytes(const std::string& name) const {
    DWORD type = REG_NONE;
    return Query(name, type);
}

std::optional<RegDataInfo> RegistryKey::DataInfo(const std::string& name) const {
    RegDataInfo info;
    if (::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &info.type, nullptr, &info.size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return info;
}

std::optional<FILETIME> RegistryKey::LastWriteTime() const {
    FILETIME written{};
    if (::RegQueryInfoKeyA(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS)
        return std::nullopt;
    return written;
}

LSTATUS RegistryKey::WriteBytes(const std::string& name, DWORD type, const void* data, DWORD size) {
    return ::RegSetValueExA(key_.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

LSTATUS RegistryKey::WriteString(const std::string& name, const std::string& value) {
    return WriteBytes(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

LSTATUS RegistryKey::WriteExpandString(const std::string& name, const std::string& value) {
    return WriteBytes(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

LSTATUS RegistryKey::WriteWideString(const std::string& name, const std::wstring& value) {
    const std::wstring wideName(name.begin(), name.end());  // value names here are ASCII
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key_.get(), wideName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()), size);
}

LSTATUS RegistryKey::WriteInteger(const std::string& name, int32_t value) {
    const DWORD raw = static_cast<DWORD>(value);
    return WriteBytes(name, REG_DWORD, &raw, sizeof raw);
}

LSTATUS RegistryKey::DeleteValue(const std::string& name) { return ::RegDeleteValueA(key_.get(), name.c_str()); }

namespace {

// Names listed one by one with a W enumeration call; a buffer that is too
// short grows (a value name may have up to 16383 characters), and any other
// failure makes the whole list unreadable rather than shorter.
template <typename Enumerate>
std::optional<std::vector<std::wstring>> ListNames(Enumerate enumerate) {
    std::vector<std::wstring> names;
    std::vector<wchar_t> buffer(256);
    for (DWORD i = 0;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS rc = enumerate(i, buffer.data(), &length);
        if (rc == ERROR_NO_MORE_ITEMS) return names;
        if (rc == ERROR_MORE_DATA && buffer.size() < 32768) {
            buffer.resize(buffer.size() * 2);
            continue;  // the same index again
        }
        if (rc != ERROR_SUCCESS) return std::nullopt;
        names.emplace_back(buffer.data(), length);
        ++i;
    }
}

Presence PresenceOf(LSTATUS rc) {
    if (rc == ERROR_SUCCESS) return Presence::Present;
    return rc == ERROR_FILE_NOT_FOUND ? Presence::Absent : Presence::Unreadable;
}

}  // namespace

std::optional<std::vector<std::wstring>> RegistryKey::ValueNames() const {
    return ListNames([this](DWORD i, wchar_t* name, DWORD* length) {
        return ::RegEnumValueW(key_.get(), i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::optional<std::vector<std::wstring>> RegistryKey::SubkeyNames() const {
    return ListNames([this](DWORD i, wchar_t* name, DWORD* length) {
        return ::RegEnumKeyExW(key_.get(), i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

KeyLookup RegistryKey::OpenToRead(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS rc = ::RegOpenKeyExA(root, path.c_str(), 0, ReadAccessOf(access), &key);
    return Lookup(rc, key);
}

KeyLookup RegistryKey::OpenChildToRead(const RegistryKey& parent, const std::wstring& name, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS rc = ::RegOpenKeyExW(parent.Get(), name.c_str(), 0, ReadAccessOf(access), &key);
    return Lookup(rc, key);
}

KeyLookup RegistryKey::CreateChild(const RegistryKey& parent, const std::wstring& name, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS rc = ::RegCreateKeyExW(parent.Get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         access, nullptr, &key, nullptr);
    return Lookup(rc, key);
}

KeyLookup RegistryKey::Lookup(LSTATUS rc, HKEY key) {
    KeyLookup found;
    found.presence = PresenceOf(rc);
    found.status = rc;
    if (found.presence == Presence::Present) found.key = RegistryKey(key);
    return found;
}

namespace {

// Two calls: the size, then the data; the value may grow in between, so
// the second is repeated until it fits.
template <typename Query>
ValueLookup LookValue(Query query) {
    ValueLookup found;
    DWORD size = 0;
    found.presence = PresenceOf(query(&found.data.type, nullptr, &size));
    if (found.presence != Presence::Present) return found;
    for (;;) {
        found.data.bytes.resize(size);
        const LSTATUS rc = query(&found.data.type, found.data.bytes.data(), &size);
        if (rc == ERROR_SUCCESS) break;
        if (rc != ERROR_MORE_DATA) {
            // Gone in between is absent; anything else could not be read.
            found.presence = rc == ERROR_FILE_NOT_FOUND ? Presence::Absent : Presence::Unreadable;
            found.data = {};
            return found;
        }
    }
    found.data.bytes.resize(size);
    return found;
}

}  // namespace

ValueLookup RegistryKey::Look(const std::string& name) const {
    return LookValue([&](DWORD* type, BYTE* data, DWORD* size) {
        return ::RegQueryValueExA(key_.get(), name.c_str(), nullptr, type, data, size);
    });
}

ValueLookup RegistryKey::LookWide(const std::wstring& name) const {
    return LookValue([&](DWORD* type, BYTE* data, DWORD* size) {
        return ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, type, data, size);
    });
}

LSTATUS RegistryKey::WriteWide(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    return ::RegSetValueExW(key_.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

LSTATUS RegistryKey::DeleteWideValue(const std::wstring& name) { return ::RegDeleteValueW(key_.get(), name.c_str()); }

Presence KeyPresence(HKEY root, const std::string& path, REGSAM access) {
    return RegistryKey::OpenToRead(root, path, access).presence;
}

bool KeyExists(HKEY root, const std::string& path, REGSAM access) {
    return KeyPresence(root, path, access) == Presence::Present;
}

LSTATUS DeleteKeyTree(HKEY root, const std::string& path, REGSAM access) {
    if (path.empty()) return ERROR_INVALID_PARAMETER;  // never the root itself
    return DeleteTree(root, FromAnsi(path), access, 0);
}

LSTATUS DeleteKeyOnly(HKEY root, const std::string& path, REGSAM access) {
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return DeleteSubkey(root, FromAnsi(path), access);
}

}  // namespace kelo::platform
