// Stand-in for the application's helper programs soundon.exe and
// kesrvc.exe: it records how it was started and ends.  No version resource.
#include "start_record.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kelo::standins::RecordStart();
    return 0;
}
