/*
 * Checks how FindJournal judges the journal key under HKEY_LOCAL_MACHINE in the 64-bit view, and
 * that Start refuses to begin over an existing key. Small helpers write raw values: encoded undo
 * records as REG_BINARY, DWORDs, and wide strings. The fixture deletes the key before and after
 * each test, and the table-driven test also creates, fills, reads and deletes the key once per
 * case. A reading yields a state (Absent, Readable or Unreadable), the decoded undo records in
 * step order, the Done count and the Committed flag.
 */
#include "system/install_journal.h"

#include "system_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelo::system {
namespace {

using namespace kelo::testing;

// Only the name varies, so the steps planted in a case can be told apart by name after decoding.
// The kind and key are fixed.
std::vector<uint8_t> Record(const std::string& name) {
    UndoRecord record;
    record.kind = UndoKind::Value;
    record.key = "Software\\Q's\\Kelo";
    record.name = name;
    return EncodeUndoRecord(record);
}

void Binary(HKEY key, const std::string& name, const std::vector<uint8_t>& bytes) {
    SetRaw(key, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void Dword(HKEY key, const std::string& name, DWORD value) { SetRaw(key, name, REG_DWORD, &value, sizeof value); }

void WideText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The byte size counts the terminating null: L"Kelo\\" is 5 characters, so 6 × 2 = 12 bytes.
    ASSERT_EQ(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

class InstallJournalReading : public ::testing::Test {
protected:
    // Deleting first keeps a journal left by an earlier, aborted run from deciding the outcome.
    void SetUp() override { DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey); }
    void TearDown() override { DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey); }
};

// What the next start finds: a journal is readable only when it holds its
// own steps, whole and without a gap, and a "Done" and "Committed" of their
// own kind; anything else is unreadable, which keeps it and undoes nothing.
TEST_F(InstallJournalReading, OnlyAWholeJournalOfItsOwnIsReadable) {
    // The counts and the flag default to zero and false, so a case expecting Unreadable lists only
    // its state.
    struct Case {
        const char* what;
        std::function<void(HKEY)> plant;
        JournalState state;
        std::size_t undos = 0;
        std::size_t done = 0;
        bool committed = false;
    };
    const Case cases[] = {
        {"cut off as soon as it was made", [](HKEY) {}, JournalState::Readable},
        {"two steps, the first done",
         [](HKEY k) { Binary(k, "0000", Record("a")); Binary(k, "0001", Record("b")); Dword(k, "Done", 1); },
         JournalState::Readable, 2, 1},
        {"committed",
         [](HKEY k) { Binary(k, "0000", Record("a")); Dword(k, "Done", 1); Dword(k, "Committed", 1); },
         JournalState::Readable, 1, 1, true},
        {"a gap", [](HKEY k) { Binary(k, "0000", Record("a")); Binary(k, "0002", Record("c")); },
         JournalState::Unreadable},
        {"a record that does not decode", [](HKEY k) { Binary(k, "0000", {1, 2, 3}); }, JournalState::Unreadable},
        {"a step as text", [](HKEY k) { SetRawString(k, "0000", "not a record"); }, JournalState::Unreadable},
        {"more done than kept", [](HKEY k) { Binary(k, "0000", Record("a")); Dword(k, "Done", 2); },
         JournalState::Unreadable},
        {"Done as text", [](HKEY k) { Binary(k, "0000", Record("a")); SetRawString(k, "Done", "1"); },
         JournalState::Unreadable},
        {"Committed other than 1", [](HKEY k) { Dword(k, "Committed", 2); }, JournalState::Unreadable},
        {"a committed move, with the folder it left",
         [](HKEY k) {
             // A journal may hold no steps at all: a committed move with its folder reads as
             // Readable with no undos and Done at 0.
             Dword(k, "Committed", 1);
             Dword(k, "Moved", 1);
             WideText(k, L"PreparedFolder", L"C:\\Program Files\\Kelo\\");
         },
         JournalState::Readable, 0, 0, true},
        {"a move that names no folder", [](HKEY k) { Dword(k, "Committed", 1); Dword(k, "Moved", 1); },
         JournalState::Unreadable},
        {"a folder that is no full path",
         [](HKEY k) { Dword(k, "Committed", 1); WideText(k, L"PreparedFolder", L"Kelo\\"); },
         JournalState::Unreadable},
        {"a folder as a number", [](HKEY k) { Dword(k, "PreparedFolder", 1); }, JournalState::Unreadable},
        {"someone else's value", [](HKEY k) { Binary(k, "0000", Record("a")); SetRawString(k, "Other", "x"); },
         JournalState::Unreadable},
        {"a name no code page of ours spells",
         [](HKEY k) {
             const DWORD one = 1;
             // This is written through the wide API because the name has no spelling in an ANSI
             // code page. The case expects such a name to make the key Unreadable.
             ASSERT_EQ(::RegSetValueExW(k, L"\u65E5\u672C", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                                        sizeof one),
                       ERROR_SUCCESS);
         },
         JournalState::Unreadable},
        {"a subkey", [](HKEY k) { platform::UniqueKey sub = CreateRawKey(k, "Sub", KEY_WOW64_64KEY); },
         JournalState::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the key handle before FindJournal opens the key itself.
            platform::UniqueKey journal = CreateRawKey(HKEY_LOCAL_MACHINE, kJournalKey, KEY_WOW64_64KEY);
            c.plant(journal.get());
        }
        const FoundJournal found = FindJournal(platform::kAccess64);
        EXPECT_EQ(found.state, c.state);
        EXPECT_EQ(found.undos.size(), c.undos);
        EXPECT_EQ(found.done, c.done);
        EXPECT_EQ(found.committed, c.committed);
        // Only the two-step case checks order: the undos come back in step-number order.
        if (c.undos == 2) {
            EXPECT_EQ(found.undos[0].name, "a");
            EXPECT_EQ(found.undos[1].name, "b");
        }
        // The key is deleted between cases so each case plants into an empty key.
        DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey);
    }
}

TEST_F(InstallJournalReading, NoKeyIsNoJournal) {
    // With the key deleted in SetUp, the state is Absent rather than Readable-and-empty.
    EXPECT_EQ(FindJournal(platform::kAccess64).state, JournalState::Absent);
}

// A journal that is there belongs to a run not yet undone: a new run never
// starts over it.
TEST_F(InstallJournalReading, AJournalThatIsThereIsNeverStartedAgain) {
    {
        platform::UniqueKey journal = CreateRawKey(HKEY_LOCAL_MACHINE, kJournalKey, KEY_WOW64_64KEY);
        Binary(journal.get(), "0000", Record("a"));
    }
    // Start gives an empty optional here. The read that follows shows the existing step untouched,
    // so the failed Start neither cleared nor overwrote it.
    EXPECT_FALSE(InstallJournal::Start(platform::kAccess64));
    const FoundJournal found = FindJournal(platform::kAccess64);
    ASSERT_EQ(found.state, JournalState::Readable);
    ASSERT_EQ(found.undos.size(), 1u);
    EXPECT_EQ(found.undos[0].name, "a");
}

}  // namespace
}  // namespace kelo::system
