/*
 * Tests how registration removal reads and deletes uninstall entries and compatibility marks in
 * the 64-bit registry view. Each test writes entries under kTestKeys in HKEY_LOCAL_MACHINE, and
 * marks under the compatibility layers key with their names noted in marks. TearDown deletes the
 * test tree and only the noted marks. ReadEntries classifies each key by what its UninstallString
 * says about the install folder. EntriesOfThisFolder and UnreadEntries then pick keys out of those
 * findings, and DeleteEntries and RemoveCompatibilityMarks return an empty list when nothing stays
 * behind.
 */
#include "uninstaller/registration_removal.h"

#include "driver/phase_rules.h"

#include "system_test_support.h"

#include <algorithm>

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
        // Only the names this fixture wrote are deleted, so layers other programs keep there are
        // left alone.
        for (const std::string& name : marks) ::RegDeleteValueA(layers.get(), name.c_str());
    }
    void Entry(const std::string& key, const std::string& uninstallString) {
        platform::UniqueKey k = CreateRawKey(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
        SetRawString(k.get(), "UninstallString", uninstallString);
        // The Sub key makes each entry a tree, so the delete checks below also prove subkeys are
        // removed.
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
    // The names of the marks as the registry keeps them (it finds a name in
    // any case, but keeps the spelling it was first written in).
    std::vector<std::string> StoredMarkNames() {
        platform::UniqueKey layers = CreateRawKey(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, KEY_WOW64_64KEY);
        std::vector<std::string> names;
        // Enumeration runs until RegEnumValueA stops returning ERROR_SUCCESS, which it does once
        // the index passes the last value.
        for (DWORD i = 0;; ++i) {
            char name[1024];
            // The length is in and out: reset to the buffer size before each call, it comes back
            // as the name's length without its terminator.
            DWORD length = sizeof name;
            if (::RegEnumValueA(layers.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

    const REGSAM view = platform::kAccess64;  // the view the installer wrote in
    TempFolder temp{"unreg"};
    const std::string install = temp.Path() + "Kelo\\";
    const std::string other = temp.Path() + "Kelo Old\\";
    std::vector<std::string> marks;
};

TEST_F(UninstallerRegistrationRemoval, WhatEachEntryTellsAboutTheFolder) {
    std::string upper = install;
    ::CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    struct Case { const char* key; std::optional<std::string> command; EntryEvidence want; } cases[] = {
        {"Quoted", "\"" + install + "uninstall.exe\"", EntryEvidence::NamesThisFolder},
        {"Plain", upper + "uninstall.exe", EntryEvidence::NamesThisFolder},
        {"Elsewhere", "\"" + other + "uninstall.exe\"", EntryEvidence::NamesOtherFolder},
        // A folder taken from the current one, or none at all, proves nothing.
        {"Relative", "Kelo\\uninstall.exe", EntryEvidence::Unreadable},
        {"NoFolder", "uninstall.exe", EntryEvidence::Unreadable},
        {"NoValue", std::nullopt, EntryEvidence::Absent},
    };
    std::vector<std::string> keys;
    std::vector<EntryFinding> want;
    for (const Case& c : cases) {
        const std::string key = kTestKeys + "\\" + c.key;
        if (c.command) Entry(key, *c.command);
        else CreateRawKey(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
        keys.push_back(key);
        want.push_back({key, c.want});
    }
    // A value of another type may be a working installation's, written by hand.
    const std::string number = kTestKeys + "\\Number";
    {
        platform::UniqueKey k = CreateRawKey(HKEY_LOCAL_MACHINE, number, KEY_WOW64_64KEY);
        const DWORD value = 7;
        // A DWORD UninstallString is Unreadable, not Absent, so it is neither deleted nor taken as
        // a missing entry.
        SetRaw(k.get(), "UninstallString", REG_DWORD, &value, sizeof value);
    }
    keys.push_back(number);
    want.push_back({number, EntryEvidence::Unreadable});
    keys.push_back(kTestKeys + "\\None");
    want.push_back({kTestKeys + "\\None", EntryEvidence::Absent});

    // The findings come back one per key and in the order of keys, which the index-by-index
    // comparison relies on.
    const std::vector<EntryFinding> found = ReadEntries(view, keys, install);
    ASSERT_EQ(found.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(found[i].keyPath, want[i].keyPath);
        EXPECT_EQ(found[i].evidence, want[i].evidence) << want[i].keyPath;
    }

    const std::string quoted = kTestKeys + "\\Quoted", plain = kTestKeys + "\\Plain",
                      elsewhere = kTestKeys + "\\Elsewhere";
    // Only the NamesThisFolder findings are picked, in input order; Elsewhere is kept and checked
    // below.
    EXPECT_EQ(EntriesOfThisFolder(found), (std::vector<std::string>{quoted, plain}));
    EXPECT_TRUE(DeleteEntries(view, {quoted, plain}).empty());
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, quoted));
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, plain));
    EXPECT_TRUE(KeyPresent(HKEY_LOCAL_MACHINE, elsewhere));
}

// An entry that a policy leaves readable by everyone and writable by nobody
// is read all the same; one that refuses even reading tells nothing.
TEST_F(UninstallerRegistrationRemoval, ProtectedEntriesAreReadOrCountAsUnreadable) {
    const std::string readOnly = kTestKeys + "\\ReadOnly", locked = kTestKeys + "\\Locked";
    Entry(readOnly, "\"" + install + "uninstall.exe\"");
    Entry(locked, "\"" + other + "uninstall.exe\"");
    // One key is left readable but not writable, the other refuses reading.
    SetKeyAccess(HKEY_LOCAL_MACHINE, readOnly, kReadOnlyKey);
    SetKeyAccess(HKEY_LOCAL_MACHINE, locked, kLockedKey);
    // The access is put back even when an assertion ends the test early, so TearDown can still
    // delete the tree.
    platform::ScopeExit restore([&] {
        RestoreKeyAccess(HKEY_LOCAL_MACHINE, readOnly);
        RestoreKeyAccess(HKEY_LOCAL_MACHINE, locked);
    });

    const std::vector<EntryFinding> found = ReadEntries(view, {readOnly, locked}, install);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].evidence, EntryEvidence::NamesThisFolder);
    EXPECT_EQ(found[1].evidence, EntryEvidence::Unreadable);
    // The read-only entry was read and named this folder, so only the locked one is listed as
    // unread.
    EXPECT_EQ(UnreadEntries(found), std::vector<std::string>{locked});
}

// The registry holds one mark per program whatever its case, so each
// spelling is written on its own, in a key that holds no other spelling.
TEST_F(UninstallerRegistrationRemoval, OnlyThisFoldersProgramLosesItsMark) {
    std::string lower = install;
    ::CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    // The second round writes the lower-case spelling fresh, because the first round removed the
    // mark. That is how the registry comes to store it in that case.
    for (const std::string& spelling : {install + "Kelo.exe", lower + "KELO.EXE"}) {
        Mark(spelling);
        // The other folder's Kelo.exe and this folder's soundon.exe are marked again each round,
        // so every round checks that they stay.
        Mark(other + "Kelo.exe");
        Mark(install + "soundon.exe");
        const std::vector<std::string> stored = StoredMarkNames();
        // This confirms the registry stored the name in this round's spelling, so the removal is
        // tested against that case.
        ASSERT_NE(std::find(stored.begin(), stored.end(), spelling), stored.end()) << spelling;
        EXPECT_TRUE(RemoveCompatibilityMarks(view, install).empty()) << spelling;
        EXPECT_FALSE(MarkPresent(spelling)) << spelling;
        EXPECT_TRUE(MarkPresent(other + "Kelo.exe")) << spelling;
        EXPECT_TRUE(MarkPresent(install + "soundon.exe")) << spelling;
    }
}

}  // namespace
}  // namespace kelo::uninstaller
