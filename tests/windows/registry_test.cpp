#include "platform/registry.h"

#include "system_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace kelo::platform {
namespace {

const char kTestKey[] = "Software\\KeloTests\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    // Left by an earlier run, or not there.
    void SetUp() override { std::ignore = DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32); }
    void TearDown() override { EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, "Software\\KeloTests", kAccess32), ERROR_SUCCESS); }
    static RegistryKey Created(const std::string& path = kTestKey) {
        KeyLookup made = RegistryKey::Create(HKEY_CURRENT_USER, path, kAccess32);
        EXPECT_EQ(made.status, ERROR_SUCCESS) << path;
        return std::move(*made.key);
    }
};

TEST_F(RegistryTest, OpenGivesNothingForAMissingKeyAndCreateMakesIt) {
    const KeyLookup missing = RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, kAccess32);
    EXPECT_FALSE(missing.key);
    EXPECT_EQ(missing.presence, Presence::Absent);
    EXPECT_EQ(missing.status, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    const KeyLookup made = RegistryKey::Create(HKEY_CURRENT_USER, kTestKey, kAccess32);
    ASSERT_TRUE(made.key);
    EXPECT_EQ(made.status, ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, kAccess32).key);
}

// The time of the last write is the key's own, in UTC: a key written now
// says now.
TEST_F(RegistryTest, LastWriteTimeIsTheTimeOfTheWrite) {
    FILETIME before{}, after{};
    ::GetSystemTimeAsFileTime(&before);
    RegistryKey key = Created();
    ASSERT_EQ(key.WriteInteger("count", 1), ERROR_SUCCESS);
    ::GetSystemTimeAsFileTime(&after);
    const std::optional<FILETIME> written = key.LastWriteTime();
    ASSERT_TRUE(written);
    EXPECT_GE(::CompareFileTime(&*written, &before), 0);
    EXPECT_LE(::CompareFileTime(&*written, &after), 0);
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    RegistryKey key = Created();
    const uint8_t raw[] = {1, 2, 0, 255};
    EXPECT_EQ(key.WriteString("name", "Kelo \xCA\xE5\xEB\xEE"), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteInteger("count", -5), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteBytes("raw", REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteExpandString("path", "%TEMP%\\x"), ERROR_SUCCESS);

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
    ASSERT_EQ(key.WriteString("text", "C:\\Apps"), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteExpandString("expand", "%SystemDrive%\\Apps"), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteInteger("number", 1), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteBytes("raw", REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteBytes("multi", REG_MULTI_SZ, multi, sizeof multi), ERROR_SUCCESS);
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

// A key opened for reading only refuses writes: the registry's code, not
// an exception.
TEST_F(RegistryTest, RefusedWritesGiveTheRegistrysCode) {
    Created();
    std::optional<RegistryKey> readOnly = RegistryKey::Open(HKEY_CURRENT_USER, kTestKey, KEY_READ).key;
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->WriteString("x", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readOnly->WriteInteger("x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readOnly->WriteWideString("x", L"y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readOnly->DeleteValue("absent"), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(readOnly->ReadString("x"));
}

TEST_F(RegistryTest, DeleteKeyTreeRemovesSubkeysAndReportsMissingKeys) {
    ASSERT_EQ(Created(std::string(kTestKey) + "\\a\\b").WriteString("v", "1"), ERROR_SUCCESS);
    // Siblings and a deeper branch: the tree goes key by key.
    for (const char* sub : {"\\a\\c", "\\a\\b\\d\\e", "\\f"}) Created(std::string(kTestKey) + sub);
    // A name that the system's code page cannot spell goes too.
    ASSERT_TRUE(RegistryKey::CreateChild(Created(std::string(kTestKey) + "\\f"), L"\u97F3\u697D", kAccess32).key);
    EXPECT_EQ(Created().SubkeyNames(), (std::vector<std::wstring>{L"a", L"f"}));
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey, kAccess32));
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, kTestKey, kAccess32), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteKeyTree(HKEY_CURRENT_USER, "", kAccess32), ERROR_INVALID_PARAMETER);
}

// Only "absent" says that a key is not there: one that exists but refuses
// reading is another answer, and one readable by everyone but writable by
// nobody (as a policy may leave an uninstall entry) opens for reading.
// Only the key itself: one with a subkey stays (something was made in it
// after it was found empty); one with values only goes, and a missing one
// is reported so.
TEST_F(RegistryTest, DeleteKeyOnlyNeverTakesASubkeyWithIt) {
    const std::string parent = std::string(kTestKey) + "\\Maker";
    Created(parent + "\\Other program");
    EXPECT_NE(DeleteKeyOnly(HKEY_CURRENT_USER, parent, kAccess32), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, parent + "\\Other program", kAccess32));
    RegistryKey alone = Created(std::string(kTestKey) + "\\Alone");
    ASSERT_EQ(alone.WriteInteger("n", 1), ERROR_SUCCESS);
    EXPECT_EQ(DeleteKeyOnly(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Alone", kAccess32), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Alone", kAccess32));
    EXPECT_EQ(DeleteKeyOnly(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Alone", kAccess32), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteKeyOnly(HKEY_CURRENT_USER, "", kAccess32), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ReadingTellsAbsentFromUnreadable) {
    const std::string readOnly = std::string(kTestKey) + "\\ReadOnly", locked = std::string(kTestKey) + "\\Locked";
    ASSERT_EQ(Created(readOnly).WriteString("UninstallString", "C:\\Kelo\\uninstall.exe"), ERROR_SUCCESS);
    Created(locked);
    testing::SetKeyAccess(HKEY_CURRENT_USER, readOnly, testing::kReadOnlyKey, 0);
    testing::SetKeyAccess(HKEY_CURRENT_USER, locked, testing::kLockedKey, 0);
    platform::ScopeExit restore([&] {
        testing::RestoreKeyAccess(HKEY_CURRENT_USER, readOnly, 0);
        testing::RestoreKeyAccess(HKEY_CURRENT_USER, locked, 0);
    });

    // Full access is refused, and said to be: not taken for a missing key.
    const KeyLookup full = RegistryKey::Open(HKEY_CURRENT_USER, readOnly, kAccess32);
    EXPECT_FALSE(full.key);
    EXPECT_EQ(full.presence, Presence::Unreadable);
    EXPECT_EQ(full.status, ERROR_ACCESS_DENIED);
    const KeyLookup read = RegistryKey::OpenToRead(HKEY_CURRENT_USER, readOnly, kAccess32);
    ASSERT_EQ(read.presence, Presence::Present);
    EXPECT_EQ(read.key->ReadString("UninstallString"), "C:\\Kelo\\uninstall.exe");
    EXPECT_EQ(read.key->Look("absent").presence, Presence::Absent);

    const KeyLookup refused = RegistryKey::OpenToRead(HKEY_CURRENT_USER, locked, kAccess32);
    EXPECT_EQ(refused.presence, Presence::Unreadable);
    EXPECT_EQ(refused.status, ERROR_ACCESS_DENIED);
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
        ASSERT_EQ(key.WriteWide(name, REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
    for (const std::wstring& name : {japanese, longKey}) ASSERT_TRUE(RegistryKey::CreateChild(key, name, kAccess32).key);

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
    EXPECT_EQ(key.DeleteWideValue(japanese), ERROR_SUCCESS);
    EXPECT_EQ(key.LookWide(japanese).presence, Presence::Absent);
}

// Each key is its own: one use closing its key leaves another's open.
TEST_F(RegistryTest, KeysAreIndependentOfEachOther) {
    std::optional<RegistryKey> first = RegistryKey::Create(HKEY_CURRENT_USER, kTestKey, kAccess32).key;
    ASSERT_TRUE(first);
    {
        std::optional<RegistryKey> users = RegistryKey::Open(HKEY_USERS, ".DEFAULT", kAccess32).key;
        EXPECT_TRUE(users);
    }
    EXPECT_EQ(first->WriteString("still", "open"), ERROR_SUCCESS);
    EXPECT_EQ(first->ReadString("still"), "open");
}

// The installer's keys on 64-bit Windows ask for the native view, so its
// HKLM\Software writes never land under WOW6432Node, whether the installer
// runs as a 32-bit (WOW64) or a 64-bit process.
TEST(RegistryViews, The64BitAccessWritesTheNativeView) {
    const char key[] = "Software\\KeloTests\\View";
    {
        std::optional<RegistryKey> native = RegistryKey::Create(HKEY_LOCAL_MACHINE, key, kAccess64).key;
        ASSERT_TRUE(native);
        EXPECT_EQ(native->WriteString("view", "64"), ERROR_SUCCESS);
    }

    platform::UniqueKey raw;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, raw.put()),
              ERROR_SUCCESS);
    EXPECT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, raw.put()),
              ERROR_SUCCESS);

    std::optional<RegistryKey> windows =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", kAccess64).key;
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files");
    EXPECT_EQ(DeleteKeyTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests", kAccess64), ERROR_SUCCESS);
}

// Without the flag a 32-bit process is redirected, as on 32-bit-view systems.
TEST(RegistryViews, ThePlainAccessSeesTheProcessView) {
    std::optional<RegistryKey> windows =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", kAccess32).key;
    ASSERT_TRUE(windows);
#if defined(_WIN64)
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files");
#else
    EXPECT_EQ(windows->ReadString("ProgramFilesDir"), "C:\\Program Files (x86)");
#endif
}

}  // namespace
}  // namespace kelo::platform
