#include "system/undo.h"

#include "platform/text_codec.h"
#include "system/install_journal.h"
#include "system_test_support.h"

#include <fstream>
#include <iterator>

namespace kelo::system {
namespace {

using namespace kelo::testing;

std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The next start's recovery of a run cut off after it had replaced
// Kelo.exe: the new bytes in place, the old ones in the backup, the journal
// holding the step's undo (not marked done, not committed).
class InterruptedRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey);
        std::ofstream(program, std::ios::binary) << "new";
        std::ofstream(backup, std::ios::binary) << "old";
        UndoRecord replaced;
        replaced.kind = UndoKind::File;
        replaced.path = platform::FromAnsi(program);
        replaced.backup = platform::FromAnsi(backup);
        replaced.temporary = platform::FromAnsi(temp.Path() + "~Kelo.exe");
        std::optional<InstallJournal> journal = InstallJournal::Start(platform::kAccess64);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journal->Keep(0, replaced));
    }
    void TearDown() override { DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey); }

    TempFolder temp{"recovery"};
    const std::string program = temp.Path() + "Kelo.exe";
    const std::string backup = temp.Path() + "~Kelo.exe.undo";
};

// Another program holds the new Kelo.exe open, so the old one cannot be
// moved back over it: the recovery says the run is not undone, and keeps
// the journal and the backup, the only record of what is left to undo.
// Once the file is free, a later start undoes the run and removes the
// journal; the one after finds nothing to do.
TEST_F(InterruptedRecovery, AFileThatCannotBeMovedBackKeepsTheJournalUntilItIsFree) {
    {
        platform::UniqueFile held(::CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::UndoIncomplete);
        const FoundJournal kept = FindJournal(platform::kAccess64);
        EXPECT_EQ(kept.state, JournalState::Readable);
        EXPECT_EQ(kept.undos.size(), 1u);
        EXPECT_EQ(Bytes(program), "new");
        EXPECT_EQ(Bytes(backup), "old");
    }
    EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::Undone);
    EXPECT_EQ(Bytes(program), "old");
    EXPECT_FALSE(Exists(backup));
    EXPECT_EQ(FindJournal(platform::kAccess64).state, JournalState::Absent);
    EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::NothingToDo);
}

}  // namespace
}  // namespace kelo::system
