// What the user is told when the completion could not finish and was
// undone, and when the next start undid a run that was cut off: a built-in
// text (product/builtin_texts.h), shown in the language module's words where
// the module holds its entry.  %1 is the product's name, %2 what could not
// be written (a file's path, a registry value).
#pragma once

#include "product/builtin_texts.h"

namespace kelo::driver {

// The completion was undone.  `previousKept`: an earlier installation was
// there, and is as it was; `undoIncomplete`: something is left to undo, and
// the next start does it.
product::TextId RolledBackText(bool previousKept, bool undoIncomplete);

enum class RecoveryText { Undone, NotUndone, Unreadable };
product::TextId InterruptedText(RecoveryText which);

}  // namespace kelo::driver
