// The installed application while it runs: it holds the named file mapping
// "kelo_memfile" and a main window of class "TKeloMainForm".  The installer
// and the uninstaller ask it to quit the same way before they touch its files.
#pragma once

namespace kelo::system {

// True when the installed application is running, as marked by its named
// file mapping.  The probe never keeps the mapping alive.
bool IsApplicationRunning();

// Posts WM_QUIT to the application's main window, if there is one, then
// gives it 512 ms.  There is no further check: whoever then replaces or
// removes its files reports those that are still in use.
void StopRunningApplication();

}  // namespace kelo::system
