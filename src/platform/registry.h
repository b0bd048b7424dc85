// Registry keys as objects used once: a key is opened (or created) for one
// use, read or written, and closed when its object goes.  No key is shared
// between uses, so no use finds another's key open or has to close it.
//
// The access mask (and with it the registry view) is given at every open:
// KEY_ALL_ACCESS, plus KEY_WOW64_64KEY on 64-bit Windows, so that a 32-bit
// installer sees and writes the native view there (AccessFor).  What is only
// read is opened with read rights in that same view (OpenToRead): a key that
// a policy leaves readable but not writable must still be read.
//
// Results:
//  - an open or a create gives the key, or the registry's code for why
//    there is none; only ERROR_FILE_NOT_FOUND says that the key is not
//    there (Presence::Absent), any other code that it would not open;
//  - a value that is absent or holds another type than the read asks for is
//    nothing: absence is normal in the registry and is for the caller to
//    judge (Look and LookWide tell it from an unreadable value);
//  - a write or a delete gives the registry's code, ERROR_SUCCESS when done;
//  - nothing here raises: only the caller knows whether a failure ends the
//    run.
#pragma once

#include "platform/unique_handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::platform {

inline constexpr REGSAM kAccess32 = KEY_ALL_ACCESS;                    // 0xF003F
inline constexpr REGSAM kAccess64 = KEY_ALL_ACCESS | KEY_WOW64_64KEY;  // 0xF013F
// The native view on 64-bit Windows, which a 32-bit installer writes to.
inline constexpr REGSAM AccessFor(bool is64BitWindows) { return is64BitWindows ? kAccess64 : kAccess32; }
// Values and subkey names only, in the registry view of `access`.
inline constexpr REGSAM ReadAccessOf(REGSAM access) {
    return KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | (access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY));
}

// What looking for a key or a value found.  Only "absent" is evidence that
// it is not there: a key or value that exists but would not open or read is
// "unreadable", and a caller that acts on absence must keep things then.
enum class Presence { Absent, Unreadable, Present };

struct RegDataInfo {
    DWORD type = REG_NONE;
    DWORD size = 0;
};

// A value as stored: its type and its bytes.
struct RegData {
    DWORD type = REG_NONE;
    std::vector<uint8_t> bytes;
};

// The text of a REG_SZ or REG_EXPAND_SZ value read with the A functions,
// up to its first NUL; nothing for any other type.
std::optional<std::string> TextOf(const RegData& data);
// The same for a value read with the W functions (LookWide): its UTF-16 text.
std::optional<std::wstring> WideTextOf(const RegData& data);

struct KeyLookup;
struct ValueLookup {
    Presence presence = Presence::Absent;
    RegData data;  // when present
};

class RegistryKey {
public:
    // The key opened with `access`, or why not.
    [[nodiscard]] static KeyLookup Open(HKEY root, const std::string& path, REGSAM access);
    // The same, creating a missing key (one that survives a restart).
    [[nodiscard]] static KeyLookup Create(HKEY root, const std::string& path, REGSAM access);
    // The key only when this call made it: a key that was there already is
    // left as it was and closed (Present, ERROR_ALREADY_EXISTS, no key).
    [[nodiscard]] static KeyLookup CreateNew(HKEY root, const std::string& path, REGSAM access);
    // Opened for reading only (ReadAccessOf), telling a key that is not
    // there apart from one that would not open.
    [[nodiscard]] static KeyLookup OpenToRead(HKEY root, const std::string& path, REGSAM access);
    // A subkey by its UTF-16 name: read, or created with `access`.
    [[nodiscard]] static KeyLookup OpenChildToRead(const RegistryKey& parent, const std::wstring& name,
                                                   REGSAM access);
    [[nodiscard]] static KeyLookup CreateChild(const RegistryKey& parent, const std::wstring& name, REGSAM access);

    HKEY Get() const noexcept { return key_.get(); }

    // REG_SZ or REG_EXPAND_SZ (unexpanded), without its terminating NUL.
    std::optional<std::string> ReadString(const std::string& name) const;
    // REG_DWORD.
    std::optional<int32_t> ReadInteger(const std::string& name) const;
    // The bytes of a value of any type.
    std::optional<std::vector<uint8_t>> ReadBytes(const std::string& name) const;
    std::optional<RegDataInfo> DataInfo(const std::string& name) const;
    // A value by its name in the system's code page, telling absent from unreadable.
    ValueLookup Look(const std::string& name) const;
    // A value by its UTF-16 name, with its data as stored (strings in UTF-16).
    ValueLookup LookWide(const std::wstring& name) const;

    // When the key or one of its values was last written (UTC); nothing
    // when the registry does not say.
    std::optional<FILETIME> LastWriteTime() const;
    // Writes what the key holds to the disk before it returns.
    [[nodiscard]] LSTATUS Flush() const;

    [[nodiscard]] LSTATUS WriteString(const std::string& name, const std::string& value);
    [[nodiscard]] LSTATUS WriteExpandString(const std::string& name, const std::string& value);
    // REG_SZ of a Unicode text, written with the W call; the name is ASCII.
    [[nodiscard]] LSTATUS WriteWideString(const std::string& name, const std::wstring& value);
    [[nodiscard]] LSTATUS WriteInteger(const std::string& name, int32_t value);
    [[nodiscard]] LSTATUS WriteBytes(const std::string& name, DWORD type, const void* data, DWORD size);
    [[nodiscard]] LSTATUS DeleteValue(const std::string& name);
    // The UTF-16 counterparts, for names that the system's code page may not spell.
    [[nodiscard]] LSTATUS WriteWide(const std::wstring& name, DWORD type, const void* data, DWORD size);
    [[nodiscard]] LSTATUS DeleteWideValue(const std::wstring& name);

    // Every name, in the order the registry lists them, read with the W
    // functions so that no name is lost to the code page or to a buffer
    // that is too short; nothing when the list could not be read whole.
    std::optional<std::vector<std::wstring>> ValueNames() const;
    std::optional<std::vector<std::wstring>> SubkeyNames() const;

private:
    explicit RegistryKey(HKEY key) : key_(key) {}
    // The outcome of a raw open: the key taken over when it opened.
    static KeyLookup Lookup(LSTATUS rc, HKEY key);
    std::optional<std::vector<uint8_t>> Query(const std::string& name, DWORD& type) const;

    UniqueKey key_;
};

struct KeyLookup {
    Presence presence = Presence::Absent;
    std::optional<RegistryKey> key;  // when present
    // The registry's code: ERROR_SUCCESS with the key, ERROR_FILE_NOT_FOUND
    // when absent, else why it would not open (ERROR_ACCESS_DENIED, ...).
    LSTATUS status = ERROR_FILE_NOT_FOUND;
};

// Whether root\path opens for reading in the view of `access`.
bool KeyExists(HKEY root, const std::string& path, REGSAM access);
// Whether root\path is there, and whether it opens for reading.
Presence KeyPresence(HKEY root, const std::string& path, REGSAM access);
// Deletes root\path with everything below it: ERROR_SUCCESS, or the code of
// the first part that could not be opened or deleted (ERROR_FILE_NOT_FOUND
// when the key was not there).  Never the root itself: an empty path is
// ERROR_INVALID_PARAMETER.
[[nodiscard]] LSTATUS DeleteKeyTree(HKEY root, const std::string& path, REGSAM access);
// Deletes root\path itself, which fails while it has a subkey (values go
// with it: the caller checks for them first).
[[nodiscard]] LSTATUS DeleteKeyOnly(HKEY root, const std::string& path, REGSAM access);

}  // namespace kelo::platform
