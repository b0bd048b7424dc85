// Carrying out the undo records of the completion (undo_record.h) on the
// machine, and what is left to tidy once a run has ended.  Also the next
// start's recovery of a run that was cut off.
#pragma once

#include "platform/registry.h"
#include "system/undo_record.h"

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

enum class Recovery {
    NothingToDo,     // no journal
    Undone,          // a cut-off run was undone and its journal removed
    Unreadable,      // a journal is there that cannot be read: kept, nothing done
    UndoIncomplete,  // something could not be undone: the journal is kept
    Finished,        // a run that had succeeded was cut off while removing its
                     // backups: they are removed now, then its journal
};

// Finds the journal of a cut-off run and undoes its steps, last first, then
// removes it.
[[nodiscard]] Recovery RecoverInterruptedRun(REGSAM access);

}  // namespace kelo::system
