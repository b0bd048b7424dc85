#include "system/settings_migration.h"

#include "driver/setup_state.h"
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

RegistryValue::RegistryValue(const Registry& registry, const std::string& name, DWORD type, DWORD size)
    : type_(DataTypeOf(type)), size_(static_cast<int32_t>(size)) {
    // A value that cannot be read is carried over empty, not dropped.
    try {
        switch (type_) {
            case DataType::String:
            case DataType::ExpandString:
                string_ = registry.ReadString(name);
                break;
            case DataType::Integer:
                integer_ = registry.ReadInteger(name);
                break;
            case DataType::Binary: {
                raw_.assign(size, 0);  // sized before the read
                const std::vector<uint8_t> data = registry.ReadBinary(name);
                std::copy_n(data.begin(), std::min(data.size(), raw_.size()), raw_.begin());
                break;
            }
            case DataType::Other:
                break;
        }
    } catch (const SetupError&) {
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

// The values of the key that `reg` has open; names whose type cannot be
// queried stay in the list without a record.
ValueList ReadValues(const Registry& reg) {
    ValueList values;
    for (std::string& name : reg.GetValueNames()) {
        RegDataInfo info;
        if (reg.GetDataInfo(name, info))
            values.emplace_back(name, RegistryValue(reg, name, info.type, info.size));
        else
            values.emplace_back(std::move(name), std::nullopt);
    }
    return values;
}

// The key at `path` below `top` and every key under it, each before its
// subkeys.  The registry nests at most 512 levels.
void ReadTree(Registry& reg, const std::string& top, const std::string& path, int depth,
              std::vector<KeyCopy>& keys) {
    if (depth > 512 || !reg.OpenKey(Below(top, path), false)) return;
    keys.push_back({path, ReadValues(reg)});
    const std::vector<std::string> subkeys = reg.GetKeyNames();
    for (const std::string& name : subkeys) ReadTree(reg, top, Below(path, name), depth + 1, keys);
}

void WriteValues(Registry& reg, ValueList& values) {
    for (auto& [name, value] : values) {
        if (!value) continue;
        switch (value->Type()) {
            case RegistryValue::DataType::String:
            case RegistryValue::DataType::ExpandString:
                // An expandable string arrives as a plain one, unexpanded.
                reg.WriteString(name, value->StringValue());
                break;
            case RegistryValue::DataType::Integer:
                reg.WriteInteger(name, value->IntegerValue());
                break;
            case RegistryValue::DataType::Binary:
                reg.WriteRaw(name, REG_BINARY, value->RawValue().data(),
                             static_cast<DWORD>(value->RawValue().size()));
                break;
            case RegistryValue::DataType::Other:
                break;
        }
        value.reset();
    }
}

}  // namespace

void MigrateDefaultUserSettings() {
    driver::SetupState& s = driver::Setup();
    Registry& reg = *s.Registry;
    reg.SetRootKey(HKEY_USERS);
    const std::string productKey = s.MakerKeyPath + s.ProgramName;
    const std::string defaultKey = ".DEFAULT\\" + productKey;
    if (!reg.KeyExists(defaultKey)) {
        reg.CloseKey();
        return;
    }

    // The whole tree is read before anything is written: the .DEFAULT copy
    // is deleted afterwards, and subkeys hold settings too.
    std::vector<KeyCopy> keys;
    {
        platform::ScopeExit close([&] { reg.CloseKey(); });
        ReadTree(reg, defaultKey, "", 0, keys);
    }

    OpenProductUserKey();
    platform::ScopeExit close([&] { reg.CloseKey(); });
    for (KeyCopy& key : keys) {
        // The product key itself is open; each subkey is made as it comes.
        if (!key.path.empty() && !reg.OpenKey(Below(productKey, key.path), true))
            throw SetupError("Failed to create key '" + key.path + "'");
        WriteValues(reg, key.values);
    }
}

}  // namespace kelo::system
