// The completion's journal: the undo of every step, kept before the step
// acts, and how far the steps got, so that the next start of the setup can
// undo a run that was cut off (a power cut, a killed process).
//
// It lives in the registry, HKEY_LOCAL_MACHINE\Software\Q's\Kelo Setup
// Journal in the view the setup writes to: the next start finds it there
// whatever folder the cut-off run was installing into; only administrators
// may write under HKEY_LOCAL_MACHINE\Software, so no user can plant undos
// that an elevated setup would carry out; and every write is flushed
// (RegFlushKey) before the step it guards acts.
//
// Layout: one REG_BINARY value per step, "0000", "0001", ..., holding the
// step's undo record (undo_record.h), the REG_DWORD "Done", the number
// of steps done, and the REG_DWORD "Committed" = 1 once the run has
// succeeded and only its backups are left to remove; with it, what the run
// had left to do once committed: "PreparedFolder" (REG_SZ), the folder
// prepared before the wizard, whose older 32-bit entry goes, and "Moved"
// (REG_DWORD 1) when the installation moved away from it, whose old folder
// the uninstaller there then removes.  A journal holding anything else, or a record that cannot
// be read, is unreadable: it is kept, and nothing is undone from it.
#pragma once

#include "platform/registry.h"
#include "system/undo_record.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelo::system {

inline constexpr const char kJournalKey[] = "Software\\Q's\\Kelo Setup Journal";

// What a committed run has left to do after its backups: see above.
struct RunFinish {
    std::string preparedFolder;  // empty: nothing
    bool moved = false;
    bool operator==(const RunFinish&) const = default;
};

class InstallJournal {
public:
    // A new journal; nothing when it cannot be made, or one is there already
    // (it is never overwritten).
    [[nodiscard]] static std::optional<InstallJournal> Start(REGSAM access);

    // Keeps step i's undo, flushed; false when it could not.
    [[nodiscard]] bool Keep(std::size_t i, const UndoRecord& undo);
    // Steps 0 to i are done.
    void MarkDone(std::size_t i);
    // The run has succeeded, flushed: from here on a cut-off run is finished
    // by the next start (its backups removed), never undone with some of its
    // backups already gone; with what it has left to do after that.  False
    // when it could not be marked.
    [[nodiscard]] bool MarkCommitted(const RunFinish& finish = {});

private:
    explicit InstallJournal(platform::RegistryKey key) : key_(std::move(key)) {}
    [[nodiscard]] bool Flush();
    platform::RegistryKey key_;
};

enum class JournalState { Absent, Readable, Unreadable };

struct FoundJournal {
    JournalState state = JournalState::Absent;
    std::vector<UndoRecord> undos;  // in step order (Readable)
    std::size_t done = 0;           // steps marked done
    bool committed = false;         // the run had succeeded
    RunFinish finish;               // what it had left to do then
};

// What the registry holds.  A key that exists but cannot be opened for
// reading is Unreadable, not Absent.
FoundJournal FindJournal(REGSAM access);

// Removes the journal (and the maker's key when it is left empty); false
// when it could not.
[[nodiscard]] bool RemoveJournal(REGSAM access);

// The name of step i's value: "0000".
std::string JournalValueName(std::size_t i);

}  // namespace kelo::system
