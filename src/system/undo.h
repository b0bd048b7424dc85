// Carrying out the undo records of the completion (undo_record.h) on the
// machine, and what is left to tidy once a run has ended.  Also the next
// start's recovery of a run that was cut off.
#pragma once

#include "platform/registry.h"
#include "system/undo_record.h"

#include <optional>
#include <string>
#include <vector>

namespace kelo::system {

// Puts back what the record says was there; true when everything of it is
// as it was (or was already).  Safe to repeat.  Nothing is deleted that the
// record does not prove the step made: a key or folder is removed only
// while it is empty.
[[nodiscard]] bool CarryOutUndo(const UndoRecord& undo);

// After a completion that succeeded: the backup that the record's step made
// (a replaced file, a removed link or group) is deleted, and a stray "~"
// copy with it.  A file in use is deleted at the next restart.
void DiscardBackup(const UndoRecord& undo);

// Flushes every file that a step made or replaced (program files, links)
// to the disk, for the run to be marked as succeeded only once they are
// there; the first one that cannot be, when one cannot.  A file that a step
// kept as it was (its backup was never made) is not touched.
[[nodiscard]] std::optional<std::wstring> FlushWrittenFiles(const std::vector<UndoRecord>& undos);

enum class Recovery {
    NothingToDo,     // no journal
    Undone,          // a cut-off run was undone and its journal removed
    Unreadable,      // a journal is there that cannot be read: kept, nothing done
    UndoIncomplete,  // something could not be undone: the journal is kept
    Finished,        // a run that had succeeded was cut off before it was
                     // done: its backups are removed now, an older 32-bit
                     // entry of its prepared folder, then its journal
};

struct Recovered {
    Recovery outcome = Recovery::NothingToDo;
    // Finished: the folder that a committed move left, whose uninstaller
    // is to be started now, as the run would have (empty: none).
    std::string oldFolder;
};

// Finds the journal of a cut-off run and undoes its steps, last first, then
// removes it; or finishes a run that had committed, as the run would have.
[[nodiscard]] Recovered RecoverInterruptedRun(REGSAM access);

// What a committed run does once the user has been told: its journal goes
// (kept until then, so that a run cut off before has its old folder removed
// by the next start).  False when it could not.
[[nodiscard]] bool CloseCommittedRun(REGSAM access);

}  // namespace kelo::system
