// Carrying the product's settings over from the default user's hive
// (HKEY_USERS\.DEFAULT\Software\Q's\Kelo) to the current user's key, and the
// key write times the preparation phase compares to decide whether to.
#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::system {

// The last-write time of root\path as a local date-time (days since
// 30 December 1899, see date_time.h); 0 when the key cannot be opened for
// reading or its time cannot be converted.  A read-only open that asks for
// no particular registry view.
double KeyWriteTime(HKEY root, const std::string& path);

// One registry value held in memory, as the W functions give it: names and
// texts in UTF-16, so that no code page can drop or change them, and the
// value's type and bytes exactly as stored, whatever the type.
class RegistryValue {
public:
    enum class DataType { Other = 0, String = 1, ExpandString = 2, Integer = 3, Binary = 4 };

    // Reads the value `name`, of the given registry type and size, from
    // `key`.  A failed read leaves the record with an empty string, 0, or
    // `size` zero bytes: the value is carried over empty, not dropped, and
    // the record says that it was not read.
    RegistryValue(const platform::RegistryKey& key, const std::wstring& name, DWORD type, DWORD size);

    DataType Type() const noexcept { return type_; }
    int32_t Size() const noexcept { return size_; }
    const std::wstring& StringValue() const noexcept { return string_; }
    int32_t IntegerValue() const noexcept { return integer_; }
    const std::vector<uint8_t>& RawValue() const noexcept { return raw_; }
    bool WasRead() const noexcept { return read_; }
    // The registry type (REG_MULTI_SZ, REG_QWORD, ... as well) and the bytes
    // as they are to be written: as read, or the empty contents of a value
    // that could not be read (none for a type without them).
    DWORD RegType() const noexcept { return regType_; }
    const std::optional<std::vector<uint8_t>>& Bytes() const noexcept { return bytes_; }

private:
    DataType type_;
    int32_t size_;
    DWORD regType_;
    std::wstring string_;
    int32_t integer_ = 0;
    std::vector<uint8_t> raw_;
    std::optional<std::vector<uint8_t>> bytes_;
    bool read_ = false;
};

// How a carry-over ended.
enum class CarryOver {
    NoDefaultCopy,  // there was nothing to carry
    Complete,       // every value and subkey read back under the user's key
    // Something of the .DEFAULT copy could not be read, or did not read back
    // as written: that copy must stay, it may hold the only one.
    Incomplete,
    // Something could not be written under the user's key: the settings
    // are half carried over, and the run must not go on.
    Failed,
};

// What could not be written when a carry-over Failed.
struct CarryOverFailure {
    enum class What {
        UserKey,  // the user's product key, with a value to write into it
        Subkey,   // a subkey below it (`name` is the last of its path)
        Value,    // a value (`name`)
    };
    What what = What::Value;
    std::wstring name;
    LSTATUS status = ERROR_SUCCESS;  // the registry's code
};

struct CarryOverResult {
    CarryOver outcome = CarryOver::NoDefaultCopy;
    std::optional<CarryOverFailure> failure;  // when Failed
};

// Copies the .DEFAULT copy of the product key, with all its subkeys, into
// the current user's key (created if missing), each key's values in the
// order the registry lists them, every value with its own type and its
// bytes as they are (an expandable string stays expandable, a list of
// strings, a 64-bit number or a DWORD of odd size arrive as they were).
// Names are read and written with the W functions, so a name in any script
// arrives as it was.  Every value is read back and compared byte for byte.
// Values only the current user has are left alone.  The first write that
// fails ends the copy (Failed, with what failed), the keys closed.  The
// .DEFAULT copy is only read; Complete says that it may go.
[[nodiscard]] CarryOverResult MigrateDefaultUserSettings(REGSAM access);

}  // namespace kelo::system
