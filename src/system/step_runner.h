// The completion's one loop, and its rollback, apart from what the steps do:
// for each step of the plan, learn what undoes it and keep that (in the
// journal) before the step acts; on a failure that ends the run, undo every
// step kept so far, last first.  What a step does, how its undo is learnt
// and kept, and how an undo is carried out are the caller's (the Win32
// layer, or a test's world).
#pragma once

#include "system/registration_plan.h"
#include "system/undo_record.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace kelo::system {

struct StepActions {
    // What undoes step i, looked at before it acts; nothing when what is
    // there cannot be read (a key or value that exists but will not open).
    // Such a step is never taken: recorded as something it is not, its
    // undo could never put back what was there.
    std::function<std::optional<UndoRecord>(std::size_t i)> learnUndo;
    // Keeps the undo of step i where a later start finds it (flushed); false
    // when it cannot, and then the step must not act.
    std::function<bool(std::size_t i, const UndoRecord& undo)> keepUndo;
    // Does step i; false when it failed.
    std::function<bool(std::size_t i)> act;
    // Step i is done (kept in the journal).
    std::function<void(std::size_t i)> markDone;
    // Carries out one undo; false when it could not be done entirely.
    std::function<bool(const UndoRecord& undo)> undo;
};

struct StepsResult {
    // The step whose failure ended the run; everything kept was undone.
    std::optional<std::size_t> failedAt;
    bool journalFailed = false;    // the undo of `failedAt` could not be kept
    bool unreadable = false;       // what `failedAt` would change could not be read
    bool undoIncomplete = false;   // an undo failed; the others were carried out
    std::vector<std::size_t> warnings;  // Warn steps that failed or were not taken
    std::vector<std::size_t> skipped;   // steps not taken: what they change could not be read
};

StepsResult RunSteps(const std::vector<PlannedStep>& steps, const StepActions& actions);

// What becomes of the journal once the steps have ended.
enum class JournalEnd {
    Commit,  // every step done: marked as succeeded, its backups go
    Remove,  // undone whole: nothing is left to undo
    Keep,    // an undo failed: the journal is the only record of what is
             // left, and the next start (or the uninstaller) finds it there
};
JournalEnd JournalAfter(const StepsResult& result);

// Undoes the records, last first; false when one could not be undone (the
// others are undone all the same).  Safe to repeat.
[[nodiscard]] bool UndoAll(const std::vector<UndoRecord>& records,
             const std::function<bool(const UndoRecord&)>& undo);

}  // namespace kelo::system
