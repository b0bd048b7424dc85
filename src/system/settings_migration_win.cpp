#include "system/settings_migration.h"

#include "product/product.h"
#include "system/date_time.h"
#include "system/product_key.h"
#include "platform/registry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace kelo::system {
namespace {

// 0 for a missing time and for one that cannot be converted.
double LocalDateTime(const FILETIME& utc) {
    if (utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0) return 0;
    FILETIME local;
    SYSTEMTIME t;
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &t)) return 0;
    return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                          t.wMilliseconds)
        .value_or(0);
}

RegistryValue::DataType DataTypeOf(DWORD type) {
    switch (type) {
        case REG_SZ: return RegistryValue::DataType::String;
        case REG_EXPAND_SZ: return RegistryValue::DataType::ExpandString;
        case REG_DWORD: return RegistryValue::DataType::Integer;
        case REG_BINARY: return RegistryValue::DataType::Binary;
        default: return RegistryValue::DataType::Other;  // REG_MULTI_SZ, REG_QWORD, ...: carried as bytes
    }
}

}  // namespace

double KeyWriteTime(HKEY root, const std::string& path) {
    const platform::KeyLookup found = platform::RegistryKey::Open(root, path, KEY_READ);
    if (!found.key) return 0;
    const std::optional<FILETIME> written = found.key->LastWriteTime();
    return written ? LocalDateTime(*written) : 0;
}

namespace {

// A REG_SZ or REG_EXPAND_SZ value as the W functions store it, up to its
// first NUL.
std::wstring WideTextOf(const std::vector<uint8_t>& bytes) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    if (const size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
}

}  // namespace

RegistryValue::RegistryValue(const platform::RegistryKey& key, const std::wstring& name, DWORD type, DWORD size)
    : type_(DataTypeOf(type)), size_(static_cast<int32_t>(size)), regType_(type) {
    if (type_ == DataType::Binary) raw_.assign(size, 0);  // sized before the read
    // A value that cannot be read is carried over empty, not dropped: an
    // empty text, 0, or zero bytes of the size announced.
    switch (type_) {
        case DataType::String:
        case DataType::ExpandString: bytes_ = std::vector<uint8_t>(sizeof(wchar_t), 0); break;
        case DataType::Integer: bytes_ = std::vector<uint8_t>(sizeof(uint32_t), 0); break;
        case DataType::Binary: bytes_ = raw_; break;
        case DataType::Other: break;  // no empty contents of its own: not written
    }
    const platform::ValueLookup found = key.LookWide(name);
    if (found.presence != platform::Presence::Present || found.data.type != type) return;
    const std::vector<uint8_t>& bytes = found.data.bytes;
    read_ = true;
    bytes_ = bytes;
    switch (type_) {
        case DataType::String:
        case DataType::ExpandString:
            string_ = WideTextOf(bytes);
            break;
        case DataType::Integer:
            // A DWORD of another size reads as no integer: it arrives as 0.
            if (bytes.size() == sizeof(uint32_t)) memcpy(&integer_, bytes.data(), sizeof integer_);
            break;
        case DataType::Binary:
            std::copy_n(bytes.begin(), std::min(bytes.size(), raw_.size()), raw_.begin());
            break;
        case DataType::Other:
            break;
    }
}

namespace {

using ValueList = std::vector<std::pair<std::wstring, std::optional<RegistryValue>>>;

// One key of the .DEFAULT copy: its path below the product key (no names
// for the product key itself) and its values in the order the registry
// lists them.
struct KeyCopy {
    std::vector<std::wstring> path;
    ValueList values;
};

// The .DEFAULT copy as read, and whether all of it could be.
struct TreeCopy {
    std::vector<KeyCopy> keys;
    bool whole = true;
};

// The values of the key; names whose type cannot be queried stay in the
// list without a record.
ValueList ReadValues(const platform::RegistryKey& key, const std::vector<std::wstring>& names, bool& whole) {
    ValueList values;
    for (const std::wstring& name : names) {
        const platform::ValueLookup info = key.LookWide(name);
        if (info.presence != platform::Presence::Present) {
            whole = false;
            values.emplace_back(name, std::nullopt);
            continue;
        }
        RegistryValue value(key, name, info.data.type, static_cast<DWORD>(info.data.bytes.size()));
        if (!value.WasRead()) whole = false;
        values.emplace_back(name, std::move(value));
    }
    return values;
}

// The key and every key under it, each before its subkeys.  The registry
// nests at most 512 levels.
void ReadTree(const platform::RegistryKey& key, const std::vector<std::wstring>& path, REGSAM access, int depth,
              TreeCopy& tree) {
    const std::optional<std::vector<std::wstring>> names = key.ValueNames();
    const std::optional<std::vector<std::wstring>> subkeys = key.SubkeyNames();
    if (!names || !subkeys || depth > 512) tree.whole = false;
    tree.keys.push_back({path, names ? ReadValues(key, *names, tree.whole) : ValueList{}});
    if (!subkeys || depth > 512) return;
    for (const std::wstring& name : *subkeys) {
        const platform::KeyLookup subkey = platform::RegistryKey::OpenChildToRead(key, name, access);
        if (!subkey.key) {
            tree.whole = false;
            continue;
        }
        std::vector<std::wstring> below = path;
        below.push_back(name);
        ReadTree(*subkey.key, below, access, depth + 1, tree);
    }
}

// The type and bytes a record is written as: its own, as stored; nothing
// for a value of a type without empty contents that could not be read.
std::optional<platform::RegData> DataToWrite(const RegistryValue& value) {
    if (!value.Bytes()) return std::nullopt;
    return platform::RegData{value.RegType(), *value.Bytes()};
}

using Written = std::vector<std::pair<std::wstring, platform::RegData>>;

// Writes the values with records into `key`, adding each to `written`
// (name by name, for the check); the first value that cannot be written
// stops it: the settings would be half carried over.
[[nodiscard]] std::optional<CarryOverFailure> WriteValues(platform::RegistryKey& key, ValueList& values,
                                                          Written& written) {
    for (auto& [name, value] : values) {
        if (!value) continue;
        if (std::optional<platform::RegData> data = DataToWrite(*value)) {
            const LSTATUS status =
                key.WriteWide(name, data->type, data->bytes.data(), static_cast<DWORD>(data->bytes.size()));
            if (status != ERROR_SUCCESS) return CarryOverFailure{CarryOverFailure::What::Value, name, status};
            written.emplace_back(name, std::move(*data));
        }
        value.reset();
    }
    return std::nullopt;
}

bool HasRecord(const ValueList& values) {
    for (const auto& [name, value] : values)
        if (value) return true;
    return false;
}

// Whether the user's key holds every value as it was written: its type and
// every byte.
bool ReadsBack(const platform::RegistryKey& key, const Written& written) {
    for (const auto& [name, data] : written) {
        const platform::ValueLookup found = key.LookWide(name);
        if (found.presence != platform::Presence::Present || found.data.type != data.type ||
            found.data.bytes != data.bytes)
            return false;
    }
    return true;
}

// The user's key at `path` below the product key, made as it comes, or
// the registry's code for the level that would not open.
platform::KeyLookup UserKeyAt(const std::vector<std::wstring>& path, REGSAM access) {
    platform::KeyLookup key = OpenProductUserKey(access);
    for (const std::wstring& name : path) {
        if (!key.key) return key;
        key = platform::RegistryKey::CreateChild(*key.key, name, access);
    }
    return key;
}

}  // namespace

CarryOverResult MigrateDefaultUserSettings(REGSAM access) {
    const std::string defaultKey = ".DEFAULT\\" + product::ProductKeyPath();
    const platform::KeyLookup top = platform::RegistryKey::OpenToRead(HKEY_USERS, defaultKey, access);
    if (top.presence == platform::Presence::Absent) return {CarryOver::NoDefaultCopy};
    if (!top.key) return {CarryOver::Incomplete};

    // The whole tree is read before anything is written: subkeys hold
    // settings too.
    TreeCopy tree;
    ReadTree(*top.key, {}, access, 0, tree);

    bool readsBack = true;
    for (KeyCopy& copy : tree.keys) {
        platform::KeyLookup user = UserKeyAt(copy.path, access);
        if (!user.key) {
            // No key to write to: the first value that has one to write fails.
            if (copy.path.empty() && !HasRecord(copy.values)) {
                readsBack = false;
                continue;
            }
            if (copy.path.empty()) return {CarryOver::Failed, CarryOverFailure{CarryOverFailure::What::UserKey, {}, user.status}};
            return {CarryOver::Failed, CarryOverFailure{CarryOverFailure::What::Subkey, copy.path.back(), user.status}};
        }
        Written written;
        if (std::optional<CarryOverFailure> failed = WriteValues(*user.key, copy.values, written))
            return {CarryOver::Failed, std::move(failed)};
        // Read back through a key of its own, as the program will read it.
        const platform::KeyLookup check = UserKeyAt(copy.path, platform::ReadAccessOf(access));
        if (!check.key || !ReadsBack(*check.key, written)) readsBack = false;
    }
    return {tree.whole && readsBack ? CarryOver::Complete : CarryOver::Incomplete};
}

}  // namespace kelo::system
