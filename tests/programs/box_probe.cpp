// Shows one of the installer's message boxes for the robot to read and
// answer, after the same start-up as KeloSetup.exe:
//   box_probe error|warning|localized
// Exits with the box's result.
#include "driver/message_boxes.h"
#include "driver/setup_state.h"

#include <cstdio>
#include <cstring>

using namespace kelo::driver;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    InitialiseEnvironment();
    SetProductConstants();
    int result = 0;
    if (std::strcmp(argv[1], "error") == 0) {
        // "Нет доступа к системному реестру"
        ShowError("No access to system registry",
                  "\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA \xF1\xE8\xF1\xF2\xE5\xEC\xED\xEE\xEC\xF3 "
                  "\xF0\xE5\xE5\xF1\xF2\xF0\xF3");
        result = 1;
    } else if (std::strcmp(argv[1], "warning") == 0) {
        // "Не удаётся создать ярлык" ("Can't create a shortcut")
        result = ShowWarning("Can't create a shortcut",
                             "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xF1\xEE\xE7\xE4\xE0\xF2\xFC "
                             "\xFF\xF0\xEB\xFB\xEA");
    } else if (std::strcmp(argv[1], "localized") == 0) {
        ShowLocalizedWarning(L"Localized warning");
        result = 1;
    } else {
        return 2;
    }
    std::printf("result=%d\n", result);
    ReleaseSetupState();
    return result;
}
