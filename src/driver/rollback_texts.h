// What the user is told when the completion could not finish and was
// undone, and when the next start undid a run that was cut off: the
// language module's text by its key, and the built-in English and Russian
// (Windows-1251) texts for a module that lacks it.  %1 is the product's
// name, %2 what could not be written (a file's path, a registry value).
#pragma once

namespace kelo::driver {

struct RollbackText {
    const char* key;  // the module's key, lower-case
    const char* english;
    const char* russian;
};

// The completion was undone.  `previousKept`: an earlier installation was
// there, and is as it was; `undoIncomplete`: something is left to undo, and
// the next start does it.
RollbackText RolledBackText(bool previousKept, bool undoIncomplete);

enum class RecoveryText { Undone, NotUndone, Unreadable };
RollbackText InterruptedText(RecoveryText which);

}  // namespace kelo::driver
