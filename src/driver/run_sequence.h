// The installer's run from start to exit: environment, preparation, wizard,
// completion.  Returns the process exit code.
#pragma once

#include <exception>

namespace kelo::driver {

inline constexpr int kExitDone = 0;        // installed, cancelled, or preparation refused
inline constexpr int kExitFatal = 1;       // an error escaped a phase; its box was shown
inline constexpr int kExitIncomplete = 2;  // the installation could not be completed and was undone; the user was told
inline constexpr int kExitAlreadyRunning = 3;  // another run of the setup or the uninstaller holds the lock: nothing done

int RunSetup();

// An error that escaped a phase: its message in an error box, through the
// W functions (it may name a registry value in any script); the exit code.
int ReportFatalError(const std::exception& error);

}  // namespace kelo::driver
