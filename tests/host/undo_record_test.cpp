#include "system/undo_record.h"

#include "install/destination_rules.h"

#include <gtest/gtest.h>

namespace kelo::system {
namespace {

std::vector<UndoRecord> Samples() {
    UndoRecord value;
    value.kind = UndoKind::Value;
    value.view = 0x100;
    value.key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";
    value.name = "DisplayName";
    value.existed = true;
    value.type = 1;
    value.data = {'K', 0, 'e', 0, 0, 0};
    UndoRecord absent = value;
    absent.existed = false;
    absent.data.clear();
    UndoRecord key;
    key.kind = UndoKind::Key;
    key.root = RegistryRoot::CurrentUser;
    key.key = "Software\\Q's\\Kelo";
    key.userSid = "S-1-5-21-1-2-3-1001";
    UndoRecord file;
    file.kind = UndoKind::File;
    file.path = L"C:\\Program Files\\Кело\\Kelo.exe";
    file.backup = BackupName(file.path, 0x0123abcd);
    file.temporary = L"C:\\Program Files\\Кело\\~Kelo.exe";
    UndoRecord folder;
    folder.kind = UndoKind::MovedFolder;
    folder.path = L"C:\\Programs\\Kelo\\";
    folder.backup = BackupName(folder.path, 0xffffffff);
    absent.keyExisted = true;
    UndoRecord security;
    security.kind = UndoKind::Security;
    security.path = L"D:\\Apps\\Kelo\\";
    security.data = {1, 0, 4, 0x80, 20, 0, 0, 0};
    UndoRecord unread = security;  // the descriptor could not be read: nothing to put back
    unread.data.clear();
    return {value, absent, key, file, folder, security, unread, UndoRecord{}};
}

TEST(UndoRecord, ReadsBackWhatWasWritten) {
    for (const UndoRecord& r : Samples()) {
        const std::vector<uint8_t> bytes = EncodeUndoRecord(r);
        UndoRecord back;
        ASSERT_TRUE(DecodeUndoRecord(bytes.data(), bytes.size(), back)) << static_cast<int>(r.kind);
        EXPECT_EQ(back, r);
    }
}

// Bytes cut short, with a byte too many, of another layout, or naming
// nothing to act on are no record: the journal that holds them is kept, and
// nothing is done after them.
TEST(UndoRecord, RefusesAnythingButAWholeRecord) {
    const UndoRecord file = Samples()[3];
    const std::vector<uint8_t> bytes = EncodeUndoRecord(file);
    UndoRecord out;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(DecodeUndoRecord(bytes.data(), cut, out)) << cut;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeUndoRecord(longer.data(), longer.size(), out));

    struct Case { const char* what; std::size_t at; uint8_t byte; } cases[] = {
        {"another layout", 0, 3}, {"unknown kind", 1, 7}, {"unknown root", 2, 2},
        {"a flag that is neither 0 nor 1", 3 + 4 + 4 + 4, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        damaged[c.at] = c.byte;
        EXPECT_FALSE(DecodeUndoRecord(damaged.data(), damaged.size(), out)) << c.what;
    }

    UndoRecord nameless;
    nameless.kind = UndoKind::File;
    const std::vector<uint8_t> empty = EncodeUndoRecord(nameless);
    EXPECT_FALSE(DecodeUndoRecord(empty.data(), empty.size(), out));
}

// A record of the first layout (value data as the A functions read it, no
// user) still reads, and says so: a journal that an earlier setup left is
// undone as that setup would have.
TEST(UndoRecord, ReadsTheFirstLayout) {
    UndoRecord value = Samples()[0];
    std::vector<uint8_t> bytes = EncodeUndoRecord(value);
    bytes.resize(bytes.size() - 1 - 4);  // no flag, no user
    bytes[0] = 1;
    UndoRecord back;
    ASSERT_TRUE(DecodeUndoRecord(bytes.data(), bytes.size(), back));
    EXPECT_FALSE(back.wideData);
    back.wideData = true;
    EXPECT_EQ(back, value);
}

TEST(BackupName, BesideTheThingItKeepsWithTheRunsTag) {
    EXPECT_EQ(BackupName(L"C:\\Kelo\\Kelo.exe", 0x0123abcd), L"C:\\Kelo\\~Kelo.exe.0123abcd.undo");
    EXPECT_EQ(BackupName(L"C:\\Programs\\Kelo\\", 7), L"C:\\Programs\\~Kelo.00000007.undo");
    EXPECT_EQ(BackupName(L"C:\\Desktop\\Кело.lnk", 0xffffffff), L"C:\\Desktop\\~Кело.lnk.ffffffff.undo");
    // Two runs never share a name: a backup that a restart is to delete is
    // never the name of a later run's backup.
    EXPECT_NE(BackupName(L"C:\\Kelo\\Kelo.exe", 1), BackupName(L"C:\\Kelo\\Kelo.exe", 2));
}

// The installation's size leaves out the backups in its folder, and only
// those: a replaced desktop link's backup was never part of it.
TEST(BackupsInFolder, OnlyTheFilesBackupsInsideTheFolder) {
    auto file = [](const wchar_t* path, const wchar_t* backup) {
        UndoRecord r;
        r.kind = UndoKind::File;
        r.path = path;
        r.backup = backup;
        return r;
    };
    UndoRecord group;
    group.kind = UndoKind::MovedFolder;
    group.path = L"C:\\Kelo\\Group\\";
    group.backup = L"C:\\Kelo\\~Group.1.undo";
    const std::vector<UndoRecord> records = {
        file(L"C:\\Kelo\\Kelo.exe", L"C:\\Kelo\\~Kelo.exe.1.undo"),
        file(L"C:\\kelo\\language\\a.lng", L"c:\\kelo\\language\\~a.lng.1.undo"),
        file(L"C:\\Desktop\\Kelo.lnk", L"C:\\Desktop\\~Kelo.lnk.1.undo"),
        file(L"C:\\Kelo Old\\Kelo.exe", L"C:\\Kelo Old\\~Kelo.exe.1.undo"),
        file(L"C:\\Kelo\\new.dll", L""),
        group,
    };
    EXPECT_EQ(BackupsInFolder(records, L"C:\\Kelo\\"),
              (std::vector<std::wstring>{L"C:\\Kelo\\~Kelo.exe.1.undo", L"c:\\kelo\\language\\~a.lng.1.undo"}));
}

// The options step refuses a folder whose path leaves no room for the
// longest name written there, a backup among them: it must count what the
// backup adds to a name.
TEST(BackupName, AddsWhatThePathRoomCounts) {
    const std::wstring file = L"C:\\Kelo\\language\\Simplified_Chinese.lng";
    EXPECT_EQ(BackupName(file, 0x0123abcd).size(), file.size() + install::kBackupExtra);
}

}  // namespace
}  // namespace kelo::system
