#include "system/registry.h"

#include "platform/setup_error.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelo::system {
namespace {

const char kTestKey[] = "Software\\KeloTests\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { reg.DeleteKey(kTestKey); }
    void TearDown() override {
        reg.SetRootKey(HKEY_CURRENT_USER);
        reg.DeleteKey("Software\\KeloTests");
    }
    Registry reg{kAccess32};
};

TEST_F(RegistryTest, OpenReportsFalseForAMissingKeyAndCreatesOnRequest) {
    EXPECT_FALSE(reg.OpenKey(kTestKey, false));
    EXPECT_FALSE(reg.KeyExists(kTestKey));
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    EXPECT_TRUE(reg.KeyExists(kTestKey));
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    reg.WriteString("name", "Kelo \xCA\xE5\xEB\xEE");
    reg.WriteInteger("count", -5);
    reg.WriteBinary("raw", {1, 2, 0, 255});
    reg.WriteExpandString("path", "%TEMP%\\x");

    EXPECT_EQ(reg.ReadString("name"), "Kelo \xCA\xE5\xEB\xEE");
    EXPECT_EQ(reg.ReadInteger("count"), -5);
    EXPECT_EQ(reg.ReadBinary("raw"), (std::vector<uint8_t>{1, 2, 0, 255}));
    EXPECT_EQ(reg.ReadString("path"), "%TEMP%\\x");  // not expanded

    RegDataInfo info;
    ASSERT_TRUE(reg.GetDataInfo("path", info));
    EXPECT_EQ(info.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(info.size, 9u);  // eight characters and the NUL
    auto names = reg.GetValueNames();
    EXPECT_EQ(names.size(), 4u);
}

TEST_F(RegistryTest, MissingOrWronglyTypedReadsRaise) {
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    reg.WriteInteger("number", 1);
    EXPECT_THROW(reg.ReadString("absent"), SetupError);
    EXPECT_THROW(reg.ReadString("number"), SetupError);
    EXPECT_THROW(reg.ReadInteger("absent"), SetupError);
    EXPECT_FALSE(reg.ValueExists("absent"));
    EXPECT_TRUE(reg.ValueExists("number"));
}

// A value that holds no string is as good as absent to the folder readers.
TEST_F(RegistryTest, ReadStringIfPresentGivesNothingForAbsentOrNonStringValues) {
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    reg.WriteString("text", "C:\\Apps");
    reg.WriteExpandString("expand", "%SystemDrive%\\Apps");
    reg.WriteInteger("number", 1);
    reg.WriteBinary("raw", {'C', ':', 0});
    const char multi[] = "C:\\\0";
    reg.WriteRaw("multi", REG_MULTI_SZ, multi, sizeof multi);
    struct Case { const char* name; std::optional<std::string> value; } cases[] = {
        {"text", "C:\\Apps"}, {"expand", "%SystemDrive%\\Apps"}, {"number", std::nullopt},
        {"raw", std::nullopt},  {"multi", std::nullopt},              {"absent", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(reg.ReadStringIfPresent(c.name), c.value) << c.name;
    reg.CloseKey();
    EXPECT_EQ(reg.ReadStringIfPresent("text"), std::nullopt);  // no key open
}

TEST_F(RegistryTest, WritesWithoutAnOpenKeyRaise) {
    EXPECT_THROW(reg.WriteString("x", "y"), SetupError);
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    reg.CloseKey();
    EXPECT_THROW(reg.WriteInteger("x", 1), SetupError);
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeysAndReportsMissingKeys) {
    ASSERT_TRUE(reg.OpenKey(std::string(kTestKey) + "\\a\\b", true));
    reg.WriteString("v", "1");
    // Siblings and a deeper branch: the tree goes key by key.
    for (const char* sub : {"\\a\\c", "\\a\\b\\d\\e", "\\f"})
        ASSERT_TRUE(reg.OpenKey(std::string(kTestKey) + sub, true)) << sub;
    reg.OpenKey(kTestKey, false);
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"a", "f"}));
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey(kTestKey));
    EXPECT_FALSE(reg.KeyExists(kTestKey));
    EXPECT_FALSE(reg.DeleteKey(kTestKey));
    EXPECT_FALSE(reg.DeleteKey(""));
}

TEST_F(RegistryTest, SettingTheRootClosesTheOpenKey) {
    ASSERT_TRUE(reg.OpenKey(kTestKey, true));
    ASSERT_NE(reg.CurrentKey(), nullptr);
    reg.SetRootKey(HKEY_USERS);
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.RootKey(), HKEY_USERS);
    EXPECT_TRUE(reg.KeyExists(".DEFAULT"));
}

// The installer's accessor on 64-bit Windows asks for the native view, so
// its HKLM\Software writes never land under WOW6432Node, whether the
// installer runs as a 32-bit (WOW64) or a 64-bit process.
TEST(RegistryViews, The64BitAccessorWritesTheNativeView) {
    Registry native(kAccess64);
    native.SetRootKey(HKEY_LOCAL_MACHINE);
    const char key[] = "Software\\KeloTests\\View";
    ASSERT_TRUE(native.OpenKey(key, true));
    native.WriteString("view", "64");
    native.CloseKey();

    platform::UniqueKey raw;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, raw.put()),
              ERROR_SUCCESS);
    EXPECT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, raw.put()),
              ERROR_SUCCESS);

    ASSERT_TRUE(native.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion", false));
    EXPECT_EQ(native.ReadString("ProgramFilesDir"), "C:\\Program Files");
    native.CloseKey();
    EXPECT_TRUE(native.DeleteKey("Software\\KeloTests"));
}

// Without the flag a 32-bit process is redirected, as on 32-bit-view systems.
TEST(RegistryViews, ThePlainAccessorSeesTheProcessView) {
    Registry plain(kAccess32);
    plain.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(plain.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion", false));
#if defined(_WIN64)
    EXPECT_EQ(plain.ReadString("ProgramFilesDir"), "C:\\Program Files");
#else
    EXPECT_EQ(plain.ReadString("ProgramFilesDir"), "C:\\Program Files (x86)");
#endif
}

}  // namespace
}  // namespace kelo::system
