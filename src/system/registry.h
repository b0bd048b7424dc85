// A registry accessor, made for one use and dropped after it: a current
// root key (initially HKEY_CURRENT_USER) and at most one open key, closed
// when the accessor goes, with the access mask fixed at creation
// (KEY_ALL_ACCESS, plus KEY_WOW64_64KEY on 64-bit Windows, so that a 32-bit
// installer sees the native view there).  No key is shared between uses.
//
// Error contract:
//  - OpenKey, KeyExists, ValueExists, DeleteKey, DeleteValue and GetDataInfo
//    report failure by returning false;
//  - a read of a missing or wrongly typed value, a read or write without an
//    open key, and a failed write raise SetupError with a readable message;
//  - ReadStringIfPresent gives nothing for a value that is absent or holds
//    no string, since such a value is as good as absent.
// Opening a key closes the one that was open; setting the root key does too.
// Paths are relative to the root key.
#pragma once

#include "platform/unique_handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::system {

inline constexpr REGSAM kAccess32 = KEY_ALL_ACCESS;                    // 0xF003F
inline constexpr REGSAM kAccess64 = KEY_ALL_ACCESS | KEY_WOW64_64KEY;  // 0xF013F
// The native view on 64-bit Windows, which a 32-bit installer writes to.
inline constexpr REGSAM AccessFor(bool is64BitWindows) { return is64BitWindows ? kAccess64 : kAccess32; }

struct RegDataInfo {
    DWORD type = REG_NONE;
    DWORD size = 0;
};

class Registry {
public:
    explicit Registry(REGSAM access);

    REGSAM Access() const noexcept { return access_; }
    HKEY RootKey() const noexcept { return root_; }
    HKEY CurrentKey() const noexcept { return key_.get(); }

    void SetRootKey(HKEY root);
    bool OpenKey(const std::string& path, bool create);
    void CloseKey();

    bool KeyExists(const std::string& path) const;
    bool ValueExists(const std::string& name) const;
    // Deletes the key with everything below it.
    bool DeleteKey(const std::string& path);
    bool DeleteValue(const std::string& name);

    std::string ReadString(const std::string& name) const;  // REG_SZ or REG_EXPAND_SZ
    std::optional<std::string> ReadStringIfPresent(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    // REG_SZ of a Unicode text, written with the W call; the name is ASCII.
    void WriteWideString(const std::string& name, const std::wstring& value);
    int32_t ReadInteger(const std::string& name) const;  // REG_DWORD
    void WriteInteger(const std::string& name, int32_t value);
    std::vector<uint8_t> ReadBinary(const std::string& name) const;  // any type, raw
    void WriteBinary(const std::string& name, const std::vector<uint8_t>& data);
    void WriteRaw(const std::string& name, DWORD type, const void* data, DWORD size);

    std::vector<std::string> GetValueNames() const;
    std::vector<std::string> GetKeyNames() const;  // the open key's subkeys
    bool GetDataInfo(const std::string& name, RegDataInfo& info) const;

private:
    bool DeleteSubkey(HKEY parent, const std::string& name) const;
    bool DeleteTree(HKEY parent, const std::string& name, int depth) const;
    HKEY OpenKeyOrThrow() const;
    std::vector<uint8_t> QueryOrThrow(const std::string& name, DWORD& type) const;

    REGSAM access_;
    HKEY root_ = HKEY_CURRENT_USER;
    platform::UniqueKey key_;
};

}  // namespace kelo::system
