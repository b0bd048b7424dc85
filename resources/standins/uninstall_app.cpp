// Stand-in for the uninstaller, uninstall.exe: it records how it was started
// (its current folder and its arguments) and ends.  No version resource.
#include "start_record.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kelo::standins::RecordStart();
    return 0;
}
