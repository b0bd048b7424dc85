#include "driver/rollback_texts.h"

namespace kelo::driver {
namespace {

constexpr char kRolledBackEnglish[] =
    "The installation of %1 could not be completed: %2 could not be written.\r\nEverything "
    "was put back as it was: the previous installation was kept.";
// "Установка %1 не может быть завершена: не удаётся записать %2.\r\nВсё возвращено как было: прежняя установка сохранена."
constexpr char kRolledBackRussian[] =
    "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 %1 \xED\xE5 \xEC\xEE\xE6\xE5\xF2 \xE1\xFB\xF2\xFC "
    "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE0: \xED\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF "
    "\xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC %2.\r\n\xC2\xF1\xB8 "
    "\xE2\xEE\xE7\xE2\xF0\xE0\xF9\xE5\xED\xEE \xEA\xE0\xEA \xE1\xFB\xEB\xEE: "
    "\xEF\xF0\xE5\xE6\xED\xFF\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 "
    "\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE0.";

constexpr char kNotChangedEnglish[] =
    "The installation of %1 could not be completed: %2 could not be written.\r\nNothing was "
    "changed.";
// "Установка %1 не может быть завершена: не удаётся записать %2.\r\nНичего не изменено."
constexpr char kNotChangedRussian[] =
    "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 %1 \xED\xE5 \xEC\xEE\xE6\xE5\xF2 \xE1\xFB\xF2\xFC "
    "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE0: \xED\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF "
    "\xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC %2.\r\n\xCD\xE8\xF7\xE5\xE3\xEE \xED\xE5 "
    "\xE8\xE7\xEC\xE5\xED\xE5\xED\xEE.";

constexpr char kUndoIncompleteEnglish[] =
    "The installation of %1 could not be completed: %2 could not be written.\r\nNot "
    "everything could be put back yet; the setup finishes that when it is started again.";
// "Установка %1 не может быть завершена: не удаётся записать %2.\r\nНе всё удалось вернуть; программа установки завершит это при следующем запуске."
constexpr char kUndoIncompleteRussian[] =
    "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 %1 \xED\xE5 \xEC\xEE\xE6\xE5\xF2 \xE1\xFB\xF2\xFC "
    "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE0: \xED\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF "
    "\xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC %2.\r\n\xCD\xE5 \xE2\xF1\xB8 "
    "\xF3\xE4\xE0\xEB\xEE\xF1\xFC \xE2\xE5\xF0\xED\xF3\xF2\xFC; "
    "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 "
    "\xE7\xE0\xE2\xE5\xF0\xF8\xE8\xF2 \xFD\xF2\xEE \xEF\xF0\xE8 "
    "\xF1\xEB\xE5\xE4\xF3\xFE\xF9\xE5\xEC \xE7\xE0\xEF\xF3\xF1\xEA\xE5.";

constexpr char kInterruptedUndoneEnglish[] =
    "An interrupted installation of %1 was undone.";
// "Прерванная установка %1 отменена."
constexpr char kInterruptedUndoneRussian[] =
    "\xCF\xF0\xE5\xF0\xE2\xE0\xED\xED\xE0\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 %1 "
    "\xEE\xF2\xEC\xE5\xED\xE5\xED\xE0.";

constexpr char kInterruptedNotUndoneEnglish[] =
    "An interrupted installation of %1 could not be undone completely (a file may be in "
    "use). Nothing else was changed. Close the program and start the setup again.";
// "Прерванную установку %1 не удалось отменить полностью (возможно, файл занят). Больше ничего не изменено. Закройте программу и запустите установку снова."
constexpr char kInterruptedNotUndoneRussian[] =
    "\xCF\xF0\xE5\xF0\xE2\xE0\xED\xED\xF3\xFE \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xF3 %1 "
    "\xED\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xEE\xF2\xEC\xE5\xED\xE8\xF2\xFC "
    "\xEF\xEE\xEB\xED\xEE\xF1\xF2\xFC\xFE (\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE, "
    "\xF4\xE0\xE9\xEB \xE7\xE0\xED\xFF\xF2). \xC1\xEE\xEB\xFC\xF8\xE5 "
    "\xED\xE8\xF7\xE5\xE3\xEE \xED\xE5 \xE8\xE7\xEC\xE5\xED\xE5\xED\xEE. "
    "\xC7\xE0\xEA\xF0\xEE\xE9\xF2\xE5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3 \xE8 "
    "\xE7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xF3 "
    "\xF1\xED\xEE\xE2\xE0.";

constexpr char kJournalUnreadableEnglish[] =
    "An interrupted installation of %1 left a record that cannot be read. To keep your files "
    "safe, nothing was changed and the setup stops here.";
// "Прерванная установка %1 оставила запись, которую не удаётся прочитать. Чтобы сохранить Ваши файлы, ничего не изменено, и установка прекращена."
constexpr char kJournalUnreadableRussian[] =
    "\xCF\xF0\xE5\xF0\xE2\xE0\xED\xED\xE0\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 %1 "
    "\xEE\xF1\xF2\xE0\xE2\xE8\xEB\xE0 \xE7\xE0\xEF\xE8\xF1\xFC, \xEA\xEE\xF2\xEE\xF0\xF3\xFE "
    "\xED\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC. "
    "\xD7\xF2\xEE\xE1\xFB \xF1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xC2\xE0\xF8\xE8 "
    "\xF4\xE0\xE9\xEB\xFB, \xED\xE8\xF7\xE5\xE3\xEE \xED\xE5 "
    "\xE8\xE7\xEC\xE5\xED\xE5\xED\xEE, \xE8 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 "
    "\xEF\xF0\xE5\xEA\xF0\xE0\xF9\xE5\xED\xE0.";

}  // namespace

RollbackText RolledBackText(bool previousKept, bool undoIncomplete) {
    if (undoIncomplete) return {"", kUndoIncompleteEnglish, kUndoIncompleteRussian};  // rare: built-in texts only
    if (previousKept) return {"installrolledback", kRolledBackEnglish, kRolledBackRussian};
    return {"installnotchanged", kNotChangedEnglish, kNotChangedRussian};
}

RollbackText InterruptedText(RecoveryText which) {
    switch (which) {
        case RecoveryText::Undone: return {"interruptedundone", kInterruptedUndoneEnglish, kInterruptedUndoneRussian};
        // Rare enough to be told in the built-in texts only.
        case RecoveryText::NotUndone: return {"", kInterruptedNotUndoneEnglish, kInterruptedNotUndoneRussian};
        case RecoveryText::Unreadable: return {"", kJournalUnreadableEnglish, kJournalUnreadableRussian};
    }
    return {"", "", ""};
}

}  // namespace kelo::driver
