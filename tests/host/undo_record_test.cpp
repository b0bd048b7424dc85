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
    UndoRecord file;
    file.kind = UndoKind::File;
    file.path = L"C:\\Program Files\\Кело\\Kelo.exe";
    file.backup = BackupName(file.path);
    file.temporary = L"C:\\Program Files\\Кело\\~Kelo.exe";
    UndoRecord folder;
    folder.kind = UndoKind::MovedFolder;
    folder.path = L"C:\\Programs\\Kelo\\";
    folder.backup = BackupName(folder.path);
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
        {"another layout", 0, 2}, {"unknown kind", 1, 7}, {"unknown root", 2, 2},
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

TEST(BackupName, BesideTheThingItKeeps) {
    EXPECT_EQ(BackupName(L"C:\\Kelo\\Kelo.exe"), L"C:\\Kelo\\~Kelo.exe.undo");
    EXPECT_EQ(BackupName(L"C:\\Programs\\Kelo\\"), L"C:\\Programs\\~Kelo.undo");
    EXPECT_EQ(BackupName(L"C:\\Desktop\\Кело.lnk"), L"C:\\Desktop\\~Кело.lnk.undo");
}

// The options step refuses a folder whose path leaves no room for the
// longest name written there, a backup among them: it must count what the
// backup adds to a name.
TEST(BackupName, AddsWhatThePathRoomCounts) {
    const std::wstring file = L"C:\\Kelo\\language\\Simplified_Chinese.lng";
    EXPECT_EQ(BackupName(file).size(), file.size() + install::kBackupExtra);
}

}  // namespace
}  // namespace kelo::system
