#include "system/step_runner.h"

namespace kelo::system {

bool UndoAll(const std::vector<UndoRecord>& records,
             const std::function<bool(const UndoRecord&)>& undo) {
    bool all = true;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (!undo(*it)) all = false;
    return all;
}

JournalEnd JournalAfter(const StepsResult& result) {
    if (!result.failedAt) return JournalEnd::Commit;
    return result.undoIncomplete ? JournalEnd::Keep : JournalEnd::Remove;
}

StepsResult RunSteps(const std::vector<PlannedStep>& steps, const StepActions& actions) {
    StepsResult result;
    std::vector<UndoRecord> kept;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const OnFailure meaning = FailureMeaning(steps[i].step);
        const std::optional<UndoRecord> learnt = actions.learnUndo(i);
        if (!learnt && meaning == OnFailure::RollBack) {
            // The run cannot do without the step, nor take it blind.
            result.failedAt = i;
            result.unreadable = true;
            break;
        }
        // A step not taken still keeps a record, one that undoes nothing,
        // so that the journal's steps stay one after another.
        const UndoRecord undo = learnt.value_or(UndoRecord{});
        if (!actions.keepUndo(i, undo)) {
            // Without its undo kept, no step may act: a cut-off run could
            // not be undone.
            result.failedAt = i;
            result.journalFailed = true;
            break;
        }
        // Kept before it acts: a step that fails half way, or is cut off,
        // is undone with the others.
        kept.push_back(undo);
        if (!learnt) {
            result.skipped.push_back(i);
            if (meaning == OnFailure::Warn) result.warnings.push_back(i);
            actions.markDone(i);
            continue;
        }
        if (actions.act(i)) {
            actions.markDone(i);
            continue;
        }
        if (meaning == OnFailure::RollBack) {
            result.failedAt = i;
            break;
        }
        if (meaning == OnFailure::Warn) result.warnings.push_back(i);
        actions.markDone(i);
    }
    if (result.failedAt) result.undoIncomplete = !UndoAll(kept, actions.undo);
    return result;
}

}  // namespace kelo::system
