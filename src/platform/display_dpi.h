// The screen's pixels per inch as a window sees them.
//
// The programs declare themselves aware of each monitor's DPI.  Windows 10
// (1607 and later) tells each window its monitor's DPI; older systems have
// one DPI for the whole session (the one LOGPIXELSY gives), and Windows XP
// only that.  The newer functions are looked up when needed, so the
// programs still start where they are missing.
#pragma once

#include <windows.h>

namespace kelo::platform {

// The session's DPI: LOGPIXELSY of the screen.
int SystemDpi();

// The DPI of the monitor that `window` is on, where Windows tells it;
// otherwise the session's.
int WindowDpi(HWND window);

// The width and height that the frame and caption of a window of these
// styles add to its client area at `dpi`.  Where Windows cannot draw a
// frame for any DPI but the session's, that frame is scaled.
SIZE FrameSizeForDpi(DWORD style, DWORD exStyle, int dpi);

// A system metric (SM_CXICON, ...) at `dpi`; where Windows knows only the
// session's, that one scaled.
int SystemMetricForDpi(int index, int dpi);

}  // namespace kelo::platform
