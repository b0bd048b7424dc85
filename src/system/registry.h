// Registry keys as objects used once: a key is opened (or created) for one
// use, read or written, and closed when its object goes.  No key is shared
// between uses, so no use finds another's key open or has to close it.
//
// The access mask (and with it the registry view) is given at every open:
// KEY_ALL_ACCESS, plus KEY_WOW64_64KEY on 64-bit Windows, so that a 32-bit
// installer sees and writes the native view there (AccessFor).
//
// Results:
//  - a key that does not open, a value that is absent or holds another type
//    than the read asks for, is nothing: absence is normal in the registry
//    and is for the caller to judge;
//  - a write or a delete that the registry refuses is false;
//  - nothing here raises: only the caller knows whether a failure ends the
//    run (the settings carry-over, say, raises SetupError for it).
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

class RegistryKey {
public:
    // Nothing when the key does not exist or may not be opened with `access`.
    static std::optional<RegistryKey> Open(HKEY root, const std::string& path, REGSAM access);
    // The same, creating a missing key (one that survives a restart).
    static std::optional<RegistryKey> Create(HKEY root, const std::string& path, REGSAM access);

    HKEY Get() const noexcept { return key_.get(); }

    // REG_SZ or REG_EXPAND_SZ (unexpanded), without its terminating NUL.
    std::optional<std::string> ReadString(const std::string& name) const;
    // REG_DWORD.
    std::optional<int32_t> ReadInteger(const std::string& name) const;
    // The bytes of a value of any type.
    std::optional<std::vector<uint8_t>> ReadBytes(const std::string& name) const;
    std::optional<RegDataInfo> DataInfo(const std::string& name) const;

    bool WriteString(const std::string& name, const std::string& value);
    bool WriteExpandString(const std::string& name, const std::string& value);
    // REG_SZ of a Unicode text, written with the W call; the name is ASCII.
    bool WriteWideString(const std::string& name, const std::wstring& value);
    bool WriteInteger(const std::string& name, int32_t value);
    bool WriteBytes(const std::string& name, DWORD type, const void* data, DWORD size);
    bool DeleteValue(const std::string& name);

    std::vector<std::string> ValueNames() const;
    std::vector<std::string> SubkeyNames() const;

private:
    explicit RegistryKey(HKEY key) : key_(key) {}
    std::optional<std::vector<uint8_t>> Query(const std::string& name, DWORD& type) const;

    platform::UniqueKey key_;
};

// Whether root\path opens for reading in the view of `access`.
bool KeyExists(HKEY root, const std::string& path, REGSAM access);
// Deletes root\path with everything below it; false when it was not there
// or a part of it could not be deleted.  Never the root itself.
bool DeleteKeyTree(HKEY root, const std::string& path, REGSAM access);

}  // namespace kelo::system
