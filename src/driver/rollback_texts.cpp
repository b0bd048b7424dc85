/*
 * Maps how the completion's undo ended, and how the next start dealt with a cut-off run, to the
 * built-in text that the rollback box shows.
 */
#include "driver/rollback_texts.h"

namespace kelo::driver {

using product::TextId;

TextId RolledBackText(bool previousKept, bool undoIncomplete) {
    // An incomplete undo wins over whether an earlier installation was kept.
    if (undoIncomplete) return TextId::UndoIncomplete;
    return previousKept ? TextId::InstallRolledBack : TextId::InstallNotChanged;
}

TextId InterruptedText(RecoveryText which) {
    switch (which) {
        case RecoveryText::Undone: return TextId::InterruptedUndone;
        case RecoveryText::NotUndone: return TextId::InterruptedNotUndone;
        case RecoveryText::Unreadable: return TextId::JournalUnreadable;
    }
    return TextId::JournalUnreadable;
}

}  // namespace kelo::driver
