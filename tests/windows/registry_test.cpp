#include "system/registry.h"

#include "system_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kelo::system {
namespace {

const char kTestKey[] = "Software\\KeloTests\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32); }
    void TearDown() override { DeleteKeyTree(HKEY_CURRENT_USER, "Software\\KeloTests", kAccess32); }
    static RegistryKey Created(const std::string& path = kTestKey) {
        std::optional<RegistryKey> key = RegistryKey::Create(HKEY_CURRENT_USER, path, kAccess32);
        EXPECT_TRUE(key) << path;
        return std::move(*key);
    }
};

TEST_F(RegistryTest, OpenGivesNothingForAMissingKeyAndCreateMakesIt) {
    EXPECT_FALSE(RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, kAccess32));
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    RegistryKey key = Created();
    const uint8_t raw[] = {1, 2, 0, 255};
    EXPECT_TRUE(key.WriteString("name", "Kelo \xCA\xE5\xEB\xEE"));
    EXPECT_TRUE(key.WriteInteger("count", -5));
    EXPECT_TRUE(key.WriteBytes("raw", REG_BINARY, raw, sizeof raw));
    EXPECT_TRUE(key.WriteExpandString("path", "%TEMP%\\x"));

    EXPECT_EQ(key.ReadString("name"), "Kelo \xCA\xE5\xEB\xEE");
    EXPECT_EQ(key.ReadInteger("count"), -5);
    EXPECT_EQ(key.ReadBytes("raw"), (std::vector<uint8_t>{1, 2, 0, 255}));
    EXPECT_EQ(key.ReadString("path"), "%TEMP%\\x");  // not expanded

    const std::optional<RegDataInfo> info = key.DataInfo("path");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(info->size, 9u);  // eight characters and the NUL
    EXPECT_EQ(key.ValueNames()->size(), 4u);
}

// Absence is normal in the registry: a value that is missing or holds
// another type than the read asks for is nothing, never an error.
TEST_F(RegistryTest, MissingOrWronglyTypedValuesReadAsNothing) {
    RegistryKey key = Created();
    const uint8_t raw[] = {'C', ':', 0};
    const char multi[] = "C:\\\0";
    ASSERT_TRUE(key.WriteString("text", "C:\\Apps"));
    ASSERT_TRUE(key.WriteExpandString("expand", "%SystemDrive%\\Apps"));
    ASSERT_TRUE(key.WriteInteger("number", 1));
    ASSERT_TRUE(key.WriteBytes("raw", REG_BINARY, raw, sizeof raw));
    ASSERT_TRUE(key.WriteBytes("multi", REG_MULTI_SZ, multi, sizeof multi));
    struct Case { const char* name; std::optional<std::string> text; std::optional<int32_t> number; } cases[] = {
        {"text", "C:\\Apps", std::nullopt},
        {"expand", "%SystemDrive%\\Apps", std::nullopt},
        {"number", std::nullopt, 1},
        {"raw", std::nullopt, std::nullopt},
        {"multi", std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key.ReadString(c.name), c.text) << c.name;
        EXPECT_EQ(key.ReadInteger(c.name), c.number) << c.name;
    }
    EXPECT_FALSE(key.DataInfo("absent"));
    EXPECT_FALSE(key.ReadBytes("absent"));
}

// A key opened for reading only refuses writes: false, not an exception.
TEST_F(RegistryTest, RefusedWritesAreFalse) {
    Created();
    std::optional<RegistryKey> readOnly = RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, KEY_READ);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(readOnly->WriteString("x", "y"));
    EXPECT_FALSE(readOnly->WriteInteger("x", 1));
    EXPECT_FALSE(readOnly->WriteWideString("x", L"y"));
    EXPECT_FALSE(readOnly->DeleteValue("absent"));
    EXPECT_FALSE(readOnly->ReadString("x"));
}

TEST_F(RegistryTest, DeleteKeyTreeRemovesSubkeysAndReportsMissingKeys) {
    ASSERT_TRUE(Created(std::string(kTestKey) + "\\a\\b").WriteString("v", "1"));
    // Siblings and a deeper branch: the tree goes key by key.
    for (const char* sub : {"\\a\\c", "\\a\\b\\d\\e", "\\f"}) Created(std::string(kTestKey) + sub);
    EXPECT_EQ(Created().SubkeyNames(), (std::vector<std::wstring>{L"a", L"f"}));
    EXPECT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_FALSE(DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_FALSE(DeleteKeyTree(HKEY_CURRENT_USER, "", kAccess32));
}

// Only "absent" says that a key is not there: one that exists but refuses
// reading is another answer, and one readable by everyone but writable by
// nobody (as a policy may leave an uninstall entry) opens for reading.
TEST_F(RegistryTest, ReadingTellsAbsentFromUnreadable) {
    const std::string readOnly = std::string(kTestKey) + "\\ReadOnly", locked = std::string(kTestKey) + "\\Locked";
    ASSERT_TRUE(Created(readOnly).WriteString("UninstallString", "C:\\Kelo\\uninstall.exe"));
    Created(locked);
    testing::SetKeyAccess(HKEY_CURRENT_USER, readOnly, testing::kReadOnlyKey, 0);
    testing::SetKeyAccess(HKEY_CURRENT_USER, locked, testing::kLockedKey, 0);
    platform::ScopeExit restore([&] {
        testing::RestoreKeyAccess(HKEY_CURRENT_USER, readOnly, 0);
        testing::RestoreKeyAccess(HKEY_CURRENT_USER, locked, 0);
    });

    EXPECT_FALSE(RegistryKey::Open(HKEY_CURRENT_USER, readOnly, kAccess32));  // full access is refused
    const KeyLookup read = RegistryKey::OpenToRead(HKEY_CURRENT_USER, readOnly, kAccess32);
    ASSERT_EQ(read.presence, Presence::Present);
    EXPECT_EQ(read.key->ReadString("UninstallString"), "C:\\Kelo\\uninstall.exe");
    EXPECT_EQ(read.key->Look("absent").presence, Presence::Absent);

    const KeyLookup refused = RegistryKey::OpenToRead(HKEY_CURRENT_USER, locked, kAccess32);
    EXPECT_EQ(refused.presence, Presence::Unreadable);
    EXPECT_FALSE(refused.key);
    EXPECT_EQ(KeyPresence(HKEY_CURRENT_USER, locked, kAccess32), Presence::Unreadable);
    EXPECT_EQ(KeyPresence(HKEY_CURRENT_USER, std::string(kTestKey) + "\\None", kAccess32), Presence::Absent);
}

// Names are listed with the W functions, whole, whatever the code page: a
// Japanese name (two bytes a character in code page 932) and the longest
// names the registry allows are neither skipped nor cut.
TEST_F(RegistryTest, NamesAreListedWholeInAnyScript) {
    RegistryKey key = Created();
    const std::wstring japanese = L"\u97F3\u697D\u30D5\u30A9\u30EB\u30C0";  // 音楽フォルダ
    const std::wstring longName(16383, L'\u66F2');                       // 曲, the longest value name
    const std::wstring longKey(255, L'\u66F2');                          // the longest key name
    const DWORD one = 1;
    for (const std::wstring& name : {japanese, longName, std::wstring(L"plain")})
        ASSERT_TRUE(key.WriteWide(name, REG_DWORD, &one, sizeof one));
    for (const std::wstring& name : {japanese, longKey}) ASSERT_TRUE(RegistryKey::CreateChild(key, name, kAccess32));

    auto sorted = [](std::optional<std::vector<std::wstring>> names) {
        EXPECT_TRUE(names);
        std::vector<std::wstring> list = names.value_or(std::vector<std::wstring>{});
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(sorted(key.ValueNames()), sorted(std::vector<std::wstring>{japanese, longName, L"plain"}));
    EXPECT_EQ(sorted(key.SubkeyNames()), sorted(std::vector<std::wstring>{japanese, longKey}));
    const KeyLookup child = RegistryKey::OpenChildToRead(key, japanese, kAccess32);
    EXPECT_EQ(child.presence, Presence::Present);
    EXPECT_EQ(key.LookWide(japanese).data.bytes, (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_TRUE(key.DeleteWideValue(japanese));
    EXPECT_EQ(key.LookWide(japanese).presence, Presence::Absent);
}

// Each key is its own: one use closing its key leaves another's open.
TEST_F(RegistryTest, KeysAreIndependentOfEachOther) {
    std::optional<RegistryKey> first = RegistryKey::Create(HKEY_CURRENT_USER, kTestKey, kAccess32);
    ASSERT_TRUE(first);
    {
        std::optional<RegistryKey> users = RegistryKey::Open(HKEY_USERS, ".DEFAULT", kAccess32);
        EXPECT_TRUE(users);
    }
    EXPECT_TRUE(first->WriteString("still", "open"));
    EXPECT_EQ(first->ReadString("still"), "open");
}

// The installer's keys on 64-bit Windows ask for the native view, so its
// HKLM\Software writes never land under WOW6432Node, whether the installer
// runs as a 32-bit (WOW64) or a 64-bit process.
TEST(RegistryViews, The64BitAccessWritesTheNativeView) {
    const char key[] = "Software\\KeloTests\\View";
    {
        std::optional<RegistryKey> native = RegistryKey::Create(HKEY_LOCAL_MACHINE, key, kAccess64);
        ASSERT_TRUE(native);
        EXPECT_TRUE(native->WriteString("view", "64"));
    }

    platform::UniqueKey raw;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, raw.put()),
              ERROR_SUCCESS);
    EXPECT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, raw.put()),
              ERROR_SUCCESS);

    std::optional<RegistryKey> windows =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", kAccess64);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files");
    EXPECT_TRUE(DeleteKeyTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests", kAccess64));
}

// Without the flag a 32-bit process is redirected, as on 32-bit-view systems.
TEST(RegistryViews, ThePlainAccessSeesTheProcessView) {
    std::optional<RegistryKey> windows =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", kAccess32);
    ASSERT_TRUE(windows);
#if defined(_WIN64)
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files");
#else
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files (x86)");
#endif
}

}  // namespace
}  // namespace kelo::system
