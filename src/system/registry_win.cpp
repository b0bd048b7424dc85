#include "system/registry.h"

#include "platform/setup_error.h"

#include <cstring>

namespace kelo::system {
namespace {

// The view flags only: RegDeleteKeyExA wants them without the access rights.
REGSAM ViewOf(REGSAM access) { return access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

[[noreturn]] void FailRead(const std::string& name) {
    throw SetupError("Failed to get data for '" + name + "'");
}
[[noreturn]] void FailWrite(const std::string& name) {
    throw SetupError("Failed to set data for '" + name + "'");
}
[[noreturn]] void FailType(const std::string& name) {
    throw SetupError("Invalid data type for '" + name + "'");
}

}  // namespace

Registry::Registry(REGSAM access) : access_(access) {}

void Registry::SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
}

bool Registry::OpenKey(const std::string& path, bool create) {
    CloseKey();
    HKEY key = nullptr;
    LSTATUS rc;
    if (create) {
        rc = ::RegCreateKeyExA(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                               nullptr, &key, nullptr);
    } else {
        rc = ::RegOpenKeyExA(root_, path.c_str(), 0, access_, &key);
    }
    if (rc != ERROR_SUCCESS) return false;
    key_.reset(key);
    return true;
}

void Registry::CloseKey() { key_.reset(); }

bool Registry::KeyExists(const std::string& path) const {
    platform::UniqueKey key;
    return ::RegOpenKeyExA(root_, path.c_str(), 0, KEY_READ | ViewOf(access_), key.put()) ==
           ERROR_SUCCESS;
}

bool Registry::ValueExists(const std::string& name) const {
    RegDataInfo info;
    return GetDataInfo(name, info);
}

bool Registry::DeleteKey(const std::string& path) {
    if (path.empty()) return false;  // never the root itself
    return DeleteTree(root_, path, 0);
}

// Windows XP and Server 2003 have neither RegDeleteTreeA nor (on 32-bit
// systems) RegDeleteKeyExA, so the tree is taken down key by key, and the
// view-aware delete is used only where the system has it.
bool Registry::DeleteSubkey(HKEY parent, const std::string& name) const {
    using RegDeleteKeyExAFn = LSTATUS(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);
    static const auto deleteKeyEx = reinterpret_cast<RegDeleteKeyExAFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA")));
    if (deleteKeyEx) return deleteKeyEx(parent, name.c_str(), ViewOf(access_), 0) == ERROR_SUCCESS;
    // No views without it: a 32-bit system has only the one.
    return ::RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

bool Registry::DeleteTree(HKEY parent, const std::string& name, int depth) const {
    // The registry nests at most 512 levels; deeper means something is wrong.
    if (depth > 512) return false;
    {
        platform::UniqueKey key;
        if (::RegOpenKeyExA(parent, name.c_str(), 0, access_, key.put()) != ERROR_SUCCESS)
            return false;
        std::vector<char> buffer(256);  // key names are at most 255 characters
        // Always the first subkey: each one deleted moves the next into its place.
        for (;;) {
            DWORD length = static_cast<DWORD>(buffer.size());
            const LSTATUS rc = ::RegEnumKeyExA(key.get(), 0, buffer.data(), &length, nullptr,
                                               nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc != ERROR_SUCCESS) return false;
            if (!DeleteTree(key.get(), std::string(buffer.data(), length), depth + 1)) return false;
        }
    }
    return DeleteSubkey(parent, name);
}

bool Registry::DeleteValue(const std::string& name) {
    return key_ && ::RegDeleteValueA(key_.get(), name.c_str()) == ERROR_SUCCESS;
}

HKEY Registry::OpenKeyOrThrow() const {
    if (!key_) throw SetupError("No registry key is open");
    return key_.get();
}

std::vector<uint8_t> Registry::QueryOrThrow(const std::string& name, DWORD& type) const {
    HKEY key = OpenKeyOrThrow();
    DWORD size = 0;
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        FailRead(name);
    // The value may grow between the two calls; ask again until it fits.
    std::vector<uint8_t> data;
    for (;;) {
        data.resize(size);
        LSTATUS rc = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS) break;
        if (rc != ERROR_MORE_DATA) FailRead(name);
    }
    data.resize(size);
    return data;
}

std::string Registry::ReadString(const std::string& name) const {
    DWORD type = REG_NONE;
    std::vector<uint8_t> data = QueryOrThrow(name, type);
    if (type != REG_SZ && type != REG_EXPAND_SZ) FailType(name);
    std::string text(data.begin(), data.end());
    // Stored strings usually, but not always, carry their terminating NUL.
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::optional<std::string> Registry::ReadStringIfPresent(const std::string& name) const {
    RegDataInfo info;
    if (!GetDataInfo(name, info) || (info.type != REG_SZ && info.type != REG_EXPAND_SZ))
        return std::nullopt;
    try {
        return ReadString(name);
    } catch (const SetupError&) {
        return std::nullopt;  // it changed under us: as good as absent
    }
}

int32_t Registry::ReadInteger(const std::string& name) const {
    DWORD type = REG_NONE;
    std::vector<uint8_t> data = QueryOrThrow(name, type);
    if (type != REG_DWORD || data.size() != sizeof(DWORD)) FailType(name);
    DWORD value;
    memcpy(&value, data.data(), sizeof value);
    return static_cast<int32_t>(value);
}

std::vector<uint8_t> Registry::ReadBinary(const std::string& name) const {
    DWORD type = REG_NONE;
    return QueryOrThrow(name, type);
}

void Registry::WriteRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = OpenKeyOrThrow();
    if (::RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS)
        FailWrite(name);
}

void Registry::WriteString(const std::string& name, const std::string& value) {
    WriteRaw(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void Registry::WriteExpandString(const std::string& name, const std::string& value) {
    WriteRaw(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void Registry::WriteWideString(const std::string& name, const std::wstring& value) {
    HKEY key = OpenKeyOrThrow();
    const std::wstring wideName(name.begin(), name.end());  // value names here are ASCII
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (::RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         size) != ERROR_SUCCESS)
        FailWrite(name);
}

void Registry::WriteInteger(const std::string& name, int32_t value) {
    DWORD raw = static_cast<DWORD>(value);
    WriteRaw(name, REG_DWORD, &raw, sizeof raw);
}

void Registry::WriteBinary(const std::string& name, const std::vector<uint8_t>& data) {
    WriteRaw(name, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

std::vector<std::string> Registry::GetValueNames() const {
    std::vector<std::string> names;
    if (!key_) return names;
    DWORD count = 0, longest = 0;
    if (::RegQueryInfoKeyA(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           &count, &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::vector<char> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (::RegEnumValueA(key_.get(), i, buffer.data(), &length, nullptr, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS)
            names.emplace_back(buffer.data(), length);
    }
    return names;
}

std::vector<std::string> Registry::GetKeyNames() const {
    std::vector<std::string> names;
    if (!key_) return names;
    std::vector<char> buffer(256);  // key names are at most 255 characters
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS rc = ::RegEnumKeyExA(key_.get(), i, buffer.data(), &length, nullptr, nullptr,
                                           nullptr, nullptr);
        if (rc != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

bool Registry::GetDataInfo(const std::string& name, RegDataInfo& info) const {
    info = {};
    return key_ && ::RegQueryValueExA(key_.get(), name.c_str(), nullptr, &info.type, nullptr,
                                      &info.size) == ERROR_SUCCESS;
}

}  // namespace kelo::system
