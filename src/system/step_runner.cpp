#include "system/step_runner.h"

namespace kelo::system {

bool UndoAll(const std::vector<UndoRecord>& records,
             const std::function<bool(const UndoRecord&)>& undo) {
    bool all = true;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (!undo(*it)) all = false;
    return all;
}

StepsResult RunSteps(const std::vector<PlannedStep>& steps, const StepActions& actions) {
    StepsResult result;
    std::vector<UndoRecord> kept;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const UndoRecord undo = actions.learnUndo(i);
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
        if (actions.act(i)) {
            actions.markDone(i);
            continue;
        }
        const OnFailure meaning = FailureMeaning(steps[i].step);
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
