// Told once at the start when an installation that was cut off has been
// undone: the built-in texts for a run that has no language module loaded
// yet, the same as the English and the Russian module's [InterruptedUndone].
// "%1" is the program's name.
#pragma once

namespace kelo::driver {

inline constexpr const char kInterruptedUndoneEnglish[] =
    "An interrupted installation of %1 was found and undone. The setup goes on.";
// "Найдена и отменена прерванная установка программы %1. Установка продолжается."
inline constexpr const char kInterruptedUndoneRussian[] =
    "\xCD\xE0\xE9\xE4\xE5\xED\xE0 \xE8 \xEE\xF2\xEC\xE5\xED\xE5\xED\xE0 "
    "\xEF\xF0\xE5\xF0\xE2\xE0\xED\xED\xE0\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 "
    "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB %1. \xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 "
    "\xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE0\xE5\xF2\xF1\xFF.";

}  // namespace kelo::driver
