#include "system/settings_migration.h"

#include "product/product.h"
#include "system/registry.h"
#include "platform/setup_error.h"
#include "system/date_time.h"
#include "system/product_key.h"

#include <algorithm>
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
        default: return RegistryValue::DataType::Other;  // REG_MULTI_SZ, REG_QWORD, ... are not carried
    }
}

}  // namespace

double KeyWriteTime(HKEY root, const std::string& path) {
    platform::UniqueKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return 0;
    FILETIME written{};
    if (::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS)
        return 0;
    return LocalDateTime(written);
}

RegistryValue::RegistryValue(const RegistryKey& key, const std::string& name, DWORD type, DWORD size)
    : type_(DataTypeOf(type)), size_(static_cast<int32_t>(size)) {
    // A value that cannot be read is carried over empty, not dropped.
    switch (type_) {
        case DataType::String:
        case DataType::ExpandString:
            string_ = key.ReadString(name).value_or(std::string());
            break;
        case DataType::Integer:
            integer_ = key.ReadInteger(name).value_or(0);
            break;
        case DataType::Binary: {
            raw_.assign(size, 0);  // sized before the read
            const std::vector<uint8_t> data = key.ReadBytes(name).value_or(std::vector<uint8_t>());
            std::copy_n(data.begin(), std::min(data.size(), raw_.size()), raw_.begin());
            break;
        }
        case DataType::Other:
            break;
    }
}

namespace {

using ValueList = std::vector<std::pair<std::string, std::optional<RegistryValue>>>;

// One key of the .DEFAULT copy: its path below the product key ("" for the
// product key itself) and its values in the order the registry lists them.
struct KeyCopy {
    std::string path;
    ValueList values;
};

std::string Below(const std::string& key, const std::string& path) {
    return path.empty() ? key : key + "\\" + path;
}

// The values of the key; names whose type cannot be queried stay in the
// list without a record.
ValueList ReadValues(const RegistryKey& key) {
    ValueList values;
    for (std::string& name : key.ValueNames()) {
        if (const std::optional<RegDataInfo> info = key.DataInfo(name))
            values.emplace_back(name, RegistryValue(key, name, info->type, info->size));
        else
            values.emplace_back(std::move(name), std::nullopt);
    }
    return values;
}

// The key at `path` below `top` and every key under it, each before its
// subkeys.  The registry nests at most 512 levels.
void ReadTree(REGSAM access, const std::string& top, const std::string& path, int depth,
              std::vector<KeyCopy>& keys) {
    if (depth > 512) return;
    std::vector<std::string> subkeys;
    {
        const std::optional<RegistryKey> key = RegistryKey::Open(HKEY_USERS, Below(top, path), access);
        if (!key) return;
        keys.push_back({path, ReadValues(*key)});
        subkeys = key->SubkeyNames();
    }
    for (const std::string& name : subkeys) ReadTree(access, top, Below(path, name), depth + 1, keys);
}

// A value that cannot be written ends the run: the settings would be half
// carried over, and the .DEFAULT copy is deleted next.
void WriteValues(RegistryKey& key, ValueList& values) {
    for (auto& [name, value] : values) {
        if (!value) continue;
        bool written = true;
        switch (value->Type()) {
            case RegistryValue::DataType::String:
            case RegistryValue::DataType::ExpandString:
                // An expandable string arrives as a plain one, unexpanded.
                written = key.WriteString(name, value->StringValue());
                break;
            case RegistryValue::DataType::Integer:
                written = key.WriteInteger(name, value->IntegerValue());
                break;
            case RegistryValue::DataType::Binary:
                written = key.WriteBytes(name, REG_BINARY, value->RawValue().data(),
                                         static_cast<DWORD>(value->RawValue().size()));
                break;
            case RegistryValue::DataType::Other:
                break;
        }
        if (!written) throw SetupError("Failed to set data for '" + name + "'");
        value.reset();
    }
}

bool HasRecord(const ValueList& values) {
    for (const auto& [name, value] : values)
        if (value) return true;
    return false;
}

}  // namespace

void MigrateDefaultUserSettings(REGSAM access) {
    const std::string productKey = product::ProductKeyPath();
    const std::string defaultKey = ".DEFAULT\\" + productKey;
    if (!KeyExists(HKEY_USERS, defaultKey, access)) return;

    // The whole tree is read before anything is written: the .DEFAULT copy
    // is deleted afterwards, and subkeys hold settings too.
    std::vector<KeyCopy> keys;
    ReadTree(access, defaultKey, "", 0, keys);

    for (KeyCopy& key : keys) {
        if (key.path.empty()) {
            std::optional<RegistryKey> user = OpenProductUserKey(access);
            if (user) WriteValues(*user, key.values);
            // No key to write to: the first value that has one to write fails.
            else if (HasRecord(key.values)) throw SetupError("No registry key is open");
            continue;
        }
        // Each subkey is made as it comes.
        std::optional<RegistryKey> subkey = RegistryKey::Create(HKEY_CURRENT_USER, Below(productKey, key.path), access);
        if (!subkey) throw SetupError("Failed to create key '" + key.path + "'");
        WriteValues(*subkey, key.values);
    }
}

}  // namespace kelo::system
