#include "system/settings_migration.h"

#include "driver/preparation.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "system/date_time.h"
#include "system_test_support.h"

namespace kelo::system {
namespace {

using namespace testing;

const char kDefaultKey[] = ".DEFAULT\\Software\\Q's\\Kelo";
const char kUserKey[] = "Software\\Q's\\Kelo";

double Now() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return *EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                           t.wMilliseconds);
}

class SettingsMigrationTest : public RecordedBoxesTest {
protected:
    void SetUp() override {
        RecordedBoxesTest::SetUp();
        Clear();
    }
    void TearDown() override {
        Clear();
        RecordedBoxesTest::TearDown();
    }
    static void Clear() {
        DeleteRawTree(HKEY_USERS, kDefaultKey, 0);
        DeleteRawTree(HKEY_CURRENT_USER, kUserKey, 0);
        DeleteRawTree(HKEY_USERS, ".DEFAULT\\Software\\KeloTests", 0);
        DeleteRawTree(HKEY_CURRENT_USER, "Software\\KeloTests", 0);
    }
};

TEST_F(SettingsMigrationTest, KeyWriteTimeIsZeroForAMissingKeyAndLocalNowForAFreshOne) {
    EXPECT_EQ(KeyWriteTime(HKEY_USERS, kDefaultKey), 0.0);
    EXPECT_EQ(KeyWriteTime(HKEY_CURRENT_USER, kUserKey), 0.0);
    const double before = Now();
    CreateRawKey(HKEY_USERS, kDefaultKey, 0);
    // A local date-time within a few seconds of the clock (not UTC).
    EXPECT_NEAR(KeyWriteTime(HKEY_USERS, kDefaultKey), before, 5.0 / 86400);
}

// The inputs of the carry-over decision: writing a value moves a key's time
// on, so the key written last compares as the newer one.
TEST_F(SettingsMigrationTest, WritingAValueMakesTheKeyNewer) {
    platform::UniqueKey user = CreateRawKey(HKEY_CURRENT_USER, kUserKey, 0);
    platform::UniqueKey defaults = CreateRawKey(HKEY_USERS, kDefaultKey, 0);
    DWORD one = 1;

    SetRaw(user.get(), "a", REG_DWORD, &one, sizeof one);
    ::Sleep(50);
    SetRaw(defaults.get(), "a", REG_DWORD, &one, sizeof one);
    const double userTime = KeyWriteTime(HKEY_CURRENT_USER, kUserKey);
    const double defaultTime = KeyWriteTime(HKEY_USERS, kDefaultKey);
    EXPECT_GT(defaultTime, userTime);

    ::Sleep(50);
    SetRaw(user.get(), "b", REG_DWORD, &one, sizeof one);
    EXPECT_GT(KeyWriteTime(HKEY_CURRENT_USER, kUserKey), defaultTime);
    EXPECT_EQ(KeyWriteTime(HKEY_USERS, kDefaultKey), defaultTime);  // reading changes nothing
}

// One value of the .DEFAULT copy or the user's key, read as the W
// functions store it.
platform::ValueLookup LookUser(const std::string& key, const std::wstring& name) {
    const platform::KeyLookup open = platform::RegistryKey::OpenToRead(HKEY_CURRENT_USER, key, platform::kAccess64);
    if (!open.key) return {};
    return open.key->LookWide(name);
}

std::vector<uint8_t> Utf16(const std::wstring& text) {
    const auto* first = reinterpret_cast<const uint8_t*>(text.c_str());
    return std::vector<uint8_t>(first, first + (text.size() + 1) * sizeof(wchar_t));
}

// Every value arrives with its own type and its bytes as they were, of every
// type a user's settings may hold, with names and texts in any script; a
// value only the user has stays, and one of the same name is overwritten.
TEST_F(SettingsMigrationTest, CopiesEveryValueWithItsTypeAndBytes) {
    std::vector<uint8_t> big(100000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    const std::wstring japanese = L"\u6700\u5F8C\u306E\u66F2";  // 最後の曲
    struct Value { std::wstring name; DWORD type; std::vector<uint8_t> data; };
    const std::vector<Value> values = {
        {L"LangFile", REG_SZ, Utf16(L"russian.lng")},
        {L"", REG_SZ, Utf16(L"default value")},
        // Still expandable, unexpanded.
        {L"Folder", REG_EXPAND_SZ, Utf16(L"%USERPROFILE%\\Music")},
        {L"Volume", REG_DWORD, {0xF6, 0xFF, 0xFF, 0xFF}},
        {L"Window", REG_BINARY, {0, 1, 0, 255, 7}},
        {L"EmptyRaw", REG_BINARY, {}},
        {L"Recent", REG_MULTI_SZ, Utf16(std::wstring(L"a\0\u97F3\u697D\0", 4))},
        {L"Big", REG_QWORD, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {L"Marker", REG_NONE, {1, 2}},
        {L"EmptyNone", REG_NONE, {}},
        // A DWORD of three bytes is no integer, but it is what the user had.
        {L"Short", REG_DWORD, {5, 6, 7}},
        {L"Spectrum", REG_BINARY, big},
        {L"Lines", REG_DWORD_BIG_ENDIAN, {0, 0, 1, 2}},
        {japanese, REG_SZ, Utf16(L"D:\\\u97F3\u697D\\" + japanese)},
        {L"Shared", REG_SZ, Utf16(L"from default")},
    };
    {
        std::optional<platform::RegistryKey> d =
            platform::RegistryKey::Create(HKEY_USERS, kDefaultKey, platform::kAccess64).key;
        ASSERT_TRUE(d);
        for (const Value& v : values)
            ASSERT_EQ(d->WriteWide(v.name, v.type, v.data.data(), static_cast<DWORD>(v.data.size())), ERROR_SUCCESS);
        platform::UniqueKey u = CreateRawKey(HKEY_CURRENT_USER, kUserKey, 0);
        SetRawString(u.get(), "OnlyMine", "mine");
        DWORD old = 3;
        SetRaw(u.get(), "Shared", REG_DWORD, &old, sizeof old);
    }

    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::Complete);

    for (const Value& v : values) {
        const platform::ValueLookup got = LookUser(kUserKey, v.name);
        ASSERT_EQ(got.presence, platform::Presence::Present) << platform::ToUtf8(v.name);
        EXPECT_EQ(got.data.type, v.type) << platform::ToUtf8(v.name);
        EXPECT_TRUE(got.data.bytes == v.data) << platform::ToUtf8(v.name);
    }
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kUserKey, "OnlyMine", 0).Text(), "mine");
    // The .DEFAULT copy is only read.
    EXPECT_EQ(ReadRaw(HKEY_USERS, kDefaultKey, "Big", 0).type, static_cast<DWORD>(REG_QWORD));
}

// Settings kept in subkeys (a list of presets, say) come over with the rest,
// under the same names, with their types and bytes, before the .DEFAULT
// copy is deleted.
TEST_F(SettingsMigrationTest, CarriesTheWholeTreeOver) {
    const std::string d = kDefaultKey, u = kUserKey;
    {
        SetRawString(CreateRawKey(HKEY_USERS, d, 0).get(), "Skin", "Classic");
        platform::UniqueKey presets = CreateRawKey(HKEY_USERS, d + "\\Presets", 0);
        DWORD count = 2;
        SetRaw(presets.get(), "Count", REG_DWORD, &count, sizeof count);
        SetRawString(presets.get(), "", "Rock", REG_EXPAND_SZ);
        platform::UniqueKey deep = CreateRawKey(HKEY_USERS, d + "\\Presets\\Rock\\Bands", 0);
        const uint8_t bands[] = {1, 2, 3};
        SetRaw(deep.get(), "Gain", REG_BINARY, bands, sizeof bands);
        const uint64_t big = 5;
        SetRaw(deep.get(), "Big", REG_QWORD, &big, sizeof big);
        const char multi[] = "a\0b\0";
        SetRaw(deep.get(), "Names", REG_MULTI_SZ, multi, sizeof multi);
        CreateRawKey(HKEY_USERS, d + "\\Empty", 0);
        // A subkey the user already has keeps its own values.
        SetRawString(CreateRawKey(HKEY_CURRENT_USER, u + "\\Presets", 0).get(), "Mine", "yes");
    }

    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::Complete);

    struct Want { std::string key; const char* name; DWORD type; std::vector<uint8_t> data; };
    auto bytes = [](const char* text) { return std::vector<uint8_t>(text, text + strlen(text) + 1); };
    const Want wants[] = {
        {u, "Skin", REG_SZ, bytes("Classic")},
        {u + "\\Presets", "Count", REG_DWORD, {2, 0, 0, 0}},
        {u + "\\Presets", "", REG_EXPAND_SZ, bytes("Rock")},
        {u + "\\Presets", "Mine", REG_SZ, bytes("yes")},
        {u + "\\Presets\\Rock\\Bands", "Gain", REG_BINARY, {1, 2, 3}},
        {u + "\\Presets\\Rock\\Bands", "Big", REG_QWORD, {5, 0, 0, 0, 0, 0, 0, 0}},
        {u + "\\Presets\\Rock\\Bands", "Names", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
    };
    for (const Want& w : wants) {
        const RawValue v = ReadRaw(HKEY_CURRENT_USER, w.key, w.name, 0);
        ASSERT_TRUE(v.present) << w.key << " '" << w.name << "'";
        EXPECT_EQ(v.type, w.type) << w.key << " '" << w.name << "'";
        EXPECT_EQ(v.data, w.data) << w.key << " '" << w.name << "'";
    }
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, u + "\\Empty", 0));
}

TEST_F(SettingsMigrationTest, NoDefaultCopyChangesNothingAndAnEmptyOneMakesTheUserKey) {
    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::NoDefaultCopy);
    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, kUserKey, 0));

    CreateRawKey(HKEY_USERS, kDefaultKey, 0);
    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::Complete);
    platform::UniqueKey u;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, u.put()), ERROR_SUCCESS);
    DWORD values = 99;
    ::RegQueryInfoKeyA(u.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                       nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(values, 0u);
}

TEST_F(SettingsMigrationTest, AFailedWriteIsReturnedWithTheKeysClosed) {
    // The user's product key cannot be made: its parent, the maker's key,
    // is volatile here (and removed again at the end).
    const char kMakerKey[] = "Software\\Q's";
    DeleteRawTree(HKEY_CURRENT_USER, kMakerKey, 0);
    platform::ScopeExit removeMaker([&] { DeleteRawTree(HKEY_CURRENT_USER, kMakerKey, 0); });
    CreateRawKey(HKEY_CURRENT_USER, kMakerKey, 0, REG_OPTION_VOLATILE);
    platform::UniqueKey d = CreateRawKey(HKEY_USERS, kDefaultKey, 0);
    SetRawString(d.get(), "LangFile", "english.lng");

    const CarryOverResult result = MigrateDefaultUserSettings(platform::kAccess64);
    EXPECT_EQ(result.outcome, CarryOver::Failed);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->what, CarryOverFailure::What::UserKey);
    EXPECT_EQ(result.failure->status, ERROR_CHILD_MUST_BE_VOLATILE);
    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, kUserKey, 0));
}

// Names in a script that the system's code page cannot spell, or spells
// with two bytes a character, arrive as they were, in values and subkeys,
// and so do texts: the carry-over reads and writes with the W functions.
TEST_F(SettingsMigrationTest, NamesAndTextsInAnyScriptArriveWhole) {
    const std::wstring folderName = L"\u97F3\u697D\u30D5\u30A9\u30EB\u30C0";  // 音楽フォルダ
    const std::wstring lastSong = L"\u6700\u5F8C\u306E\u66F2";                 // 最後の曲
    const std::wstring playlist = L"\u30D7\u30EC\u30A4\u30EA\u30B9\u30C8";   // プレイリスト
    const std::wstring text = L"D:\\\u97F3\u697D";
    const std::wstring longName(300, L'\u66F2');  // longer than any buffer sized for 256 bytes
    {
        std::optional<platform::RegistryKey> d = platform::RegistryKey::Create(HKEY_USERS, kDefaultKey, platform::kAccess64).key;
        ASSERT_TRUE(d);
        ASSERT_EQ(d->WriteWide(folderName, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2)), ERROR_SUCCESS);
        const DWORD seven = 7;
        ASSERT_EQ(d->WriteWide(longName, REG_DWORD, &seven, sizeof seven), ERROR_SUCCESS);
        std::optional<platform::RegistryKey> sub = platform::RegistryKey::CreateChild(*d, playlist, platform::kAccess64).key;
        ASSERT_TRUE(sub);
        ASSERT_EQ(sub->WriteWide(lastSong, REG_DWORD, &seven, sizeof seven), ERROR_SUCCESS);
    }

    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::Complete);

    const platform::KeyLookup user = platform::RegistryKey::OpenToRead(HKEY_CURRENT_USER, kUserKey, platform::kAccess64);
    ASSERT_TRUE(user.key);
    const platform::ValueLookup folder = user.key->LookWide(folderName);
    ASSERT_EQ(folder.presence, platform::Presence::Present);
    EXPECT_EQ(folder.data.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(folder.data.bytes.data())), text);
    EXPECT_EQ(user.key->LookWide(longName).data.bytes, (std::vector<uint8_t>{7, 0, 0, 0}));
    const platform::KeyLookup sub = platform::RegistryKey::OpenChildToRead(*user.key, playlist, platform::kAccess64);
    ASSERT_TRUE(sub.key);
    EXPECT_EQ(sub.key->LookWide(lastSong).data.bytes, (std::vector<uint8_t>{7, 0, 0, 0}));
}

// A part of the .DEFAULT copy that cannot be read is not carried: the
// carry-over says so, for that copy to stay, and carries the rest.
TEST_F(SettingsMigrationTest, AnUnreadablePartMakesTheCarryOverIncomplete) {
    const std::string locked = std::string(kDefaultKey) + "\\Locked";
    SetRawString(CreateRawKey(HKEY_USERS, kDefaultKey, 0).get(), "Skin", "Classic");
    SetRawString(CreateRawKey(HKEY_USERS, locked, 0).get(), "Secret", "kept");
    SetKeyAccess(HKEY_USERS, locked, kLockedKey, 0);
    platform::ScopeExit restore([&] { RestoreKeyAccess(HKEY_USERS, locked, 0); });

    EXPECT_EQ(MigrateDefaultUserSettings(platform::kAccess64).outcome, CarryOver::Incomplete);
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, kUserKey, "Skin", 0).Text(), "Classic");
}

// The .DEFAULT copy goes only when all of it arrived: one whose carry-over
// was incomplete (a part that cannot be read) or failed (a value that
// cannot be written) stays, for it may hold the only copy of a setting.
TEST_F(SettingsMigrationTest, TheDefaultCopyGoesOnlyWhenAllOfItArrived) {
    probes::Environment env;
    env.isVistaOrLater = false;  // carried over whatever the times
    const std::string locked = std::string(kDefaultKey) + "\\Locked";
    const char kMakerKey[] = "Software\\Q's";
    bool lockedNow = false;
    auto unlock = [&] {
        if (lockedNow) RestoreKeyAccess(HKEY_USERS, locked, 0);
        lockedNow = false;
    };
    platform::ScopeExit restore([&] {
        unlock();
        DeleteRawTree(HKEY_CURRENT_USER, kMakerKey, 0);
    });
    struct Case { const char* what; bool lockSubkey; bool volatileMaker; bool failed; bool copyStays; } cases[] = {
        {"complete", false, false, false, false},
        {"a part cannot be read", true, false, false, true},
        {"a value cannot be written", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlock();
        Clear();
        DeleteRawTree(HKEY_CURRENT_USER, kMakerKey, 0);
        SetRawString(CreateRawKey(HKEY_USERS, kDefaultKey, 0).get(), "Skin", "Classic");
        // A subkey the registry lists before the locked one.
        SetRawString(CreateRawKey(HKEY_USERS, std::string(kDefaultKey) + "\\A preset", 0).get(), "Gain", "3");
        if (c.lockSubkey) {
            SetRawString(CreateRawKey(HKEY_USERS, locked, 0).get(), "Secret", "kept");
            SetKeyAccess(HKEY_USERS, locked, kLockedKey, 0);
            lockedNow = true;
        }
        // Under a volatile maker's key the user's product key cannot be made.
        if (c.volatileMaker) CreateRawKey(HKEY_CURRENT_USER, kMakerKey, 0, REG_OPTION_VOLATILE);

        const std::optional<CarryOverFailure> failure = driver::CarryOverDefaultUserSettings(env, platform::kAccess64);
        EXPECT_EQ(failure.has_value(), c.failed);
        EXPECT_EQ(KeyPresent(HKEY_USERS, kDefaultKey, 0), c.copyStays);
        if (c.copyStays) {
            EXPECT_EQ(ReadRaw(HKEY_USERS, kDefaultKey, "Skin", 0).Text(), "Classic");
            EXPECT_EQ(ReadRaw(HKEY_USERS, std::string(kDefaultKey) + "\\A preset", "Gain", 0).Text(), "3");
        }
    }
}

TEST_F(SettingsMigrationTest, RegistryValueHoldsTheValueByItsType) {
    platform::UniqueKey d = CreateRawKey(HKEY_USERS, kDefaultKey, 0);
    SetRawString(d.get(), "s", "text");
    SetRawString(d.get(), "e", "%TEMP%", REG_EXPAND_SZ);
    DWORD n = 42;
    SetRaw(d.get(), "n", REG_DWORD, &n, sizeof n);
    const uint8_t raw[] = {9, 8};
    SetRaw(d.get(), "r", REG_BINARY, raw, sizeof raw);

    const std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(HKEY_USERS, kDefaultKey, platform::kAccess64).key;
    ASSERT_TRUE(key);
    const platform::RegistryKey& reg = *key;
    auto make = [&](const wchar_t* name) {
        const platform::ValueLookup info = reg.LookWide(name);
        EXPECT_EQ(info.presence, platform::Presence::Present);
        return RegistryValue(reg, name, info.data.type, static_cast<DWORD>(info.data.bytes.size()));
    };
    RegistryValue s = make(L"s"), e = make(L"e"), i = make(L"n"), r = make(L"r");
    EXPECT_EQ(s.Type(), RegistryValue::DataType::String);
    EXPECT_EQ(s.StringValue(), L"text");
    EXPECT_EQ(s.Size(), 10);  // UTF-16, with its NUL
    EXPECT_EQ(e.Type(), RegistryValue::DataType::ExpandString);
    EXPECT_EQ(e.StringValue(), L"%TEMP%");
    EXPECT_EQ(i.Type(), RegistryValue::DataType::Integer);
    EXPECT_EQ(i.IntegerValue(), 42);
    EXPECT_EQ(r.Type(), RegistryValue::DataType::Binary);
    EXPECT_EQ(r.RawValue(), (std::vector<uint8_t>{9, 8}));

    // A value that has gone by the time it is read keeps the empty contents,
    // raw data sized as announced.
    RegistryValue gone(reg, L"absent", REG_BINARY, 3);
    EXPECT_EQ(gone.RawValue(), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_FALSE(gone.WasRead());
    RegistryValue goneText(reg, L"absent", REG_SZ, 10);
    EXPECT_EQ(goneText.StringValue(), L"");
    EXPECT_TRUE(s.WasRead());
    RegistryValue other(reg, L"n", REG_QWORD, 8);
    EXPECT_EQ(other.Type(), RegistryValue::DataType::Other);
    EXPECT_EQ(other.IntegerValue(), 0);
}

}  // namespace
}  // namespace kelo::system
