#include "uninstaller/registration_removal.h"

#include "driver/phase_rules.h"

#include "system_test_support.h"

namespace kelo::uninstaller {
namespace {

using namespace kelo::testing;

const std::string kTestKeys = "Software\\KeloUninstallerTests";

class UninstallerRegistrationRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryA(install.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(other.c_str(), nullptr));
    }
    void TearDown() override {
        DeleteRawTree(HKEY_LOCAL_MACHINE, kTestKeys);
        platform::UniqueKey layers = CreateRawKey(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, KEY_WOW64_64KEY);
        for (const std::string& name : marks) ::RegDeleteValueA(layers.get(), name.c_str());
    }
    void Entry(const std::string& key, const std::string& uninstallString) {
        platform::UniqueKey k = CreateRawKey(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
        SetRawString(k.get(), "UninstallString", uninstallString);
        CreateRawKey(HKEY_LOCAL_MACHINE, key + "\\Sub", KEY_WOW64_64KEY);
    }
    void Mark(const std::string& name) {
        platform::UniqueKey layers = CreateRawKey(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, KEY_WOW64_64KEY);
        SetRawString(layers.get(), name, product::kAppCompatLayer);
        marks.push_back(name);
    }
    bool MarkPresent(const std::string& name) {
        return ReadRaw(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, name).present;
    }

    const REGSAM view = system::kAccess64;  // the view the installer wrote in
    TempFolder temp{"unreg"};
    const std::string install = temp.Path() + "Kelo\\";
    const std::string other = temp.Path() + "Kelo Old\\";
    std::vector<std::string> marks;
};

TEST_F(UninstallerRegistrationRemoval, EntriesThatNameTheFolderInAnySpelling) {
    std::string upper = install;
    ::CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    const std::string quoted = kTestKeys + "\\Quoted", plain = kTestKeys + "\\Plain",
                      elsewhere = kTestKeys + "\\Elsewhere", number = kTestKeys + "\\Number",
                      none = kTestKeys + "\\None";
    Entry(quoted, "\"" + install + "uninstall.exe\"");
    Entry(plain, upper + "uninstall.exe");
    Entry(elsewhere, "\"" + other + "uninstall.exe\"");
    {
        platform::UniqueKey k = CreateRawKey(HKEY_LOCAL_MACHINE, number, KEY_WOW64_64KEY);
        const DWORD value = 7;
        SetRaw(k.get(), "UninstallString", REG_DWORD, &value, sizeof value);
    }
    EXPECT_EQ(EntriesNaming(view, {quoted, plain, elsewhere, number, none}, install),
              (std::vector<std::string>{quoted, plain}));
    EXPECT_EQ(EntriesNaming(view, {quoted, elsewhere}, other), std::vector<std::string>{elsewhere});

    EXPECT_TRUE(DeleteEntries(view, {quoted, plain}).empty());
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, quoted));
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, plain));
    EXPECT_TRUE(KeyPresent(HKEY_LOCAL_MACHINE, elsewhere));
}

TEST_F(UninstallerRegistrationRemoval, OnlyThisFoldersProgramLosesItsMark) {
    std::string lower = install;
    ::CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    Mark(install + "Kelo.exe");
    Mark(lower + "KELO.EXE");
    Mark(other + "Kelo.exe");
    Mark(install + "soundon.exe");
    EXPECT_TRUE(RemoveCompatibilityMarks(view, install).empty());
    EXPECT_FALSE(MarkPresent(install + "Kelo.exe"));
    EXPECT_FALSE(MarkPresent(lower + "KELO.EXE"));
    EXPECT_TRUE(MarkPresent(other + "Kelo.exe"));
    EXPECT_TRUE(MarkPresent(install + "soundon.exe"));
}

}  // namespace
}  // namespace kelo::uninstaller
