// Shows one of the installer's message boxes for the robot to read and
// answer, after the same start-up as KeloSetup.exe:
//   box_probe error|warning|localized
// Exits with the box's result.
#include "lang/language.h"
#include "probes/environment.h"
#include "product/product.h"
#include "ui/message_boxes.h"

#include <cstdio>
#include <cstring>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const probes::Environment env = probes::DetectEnvironment();
    // The setup's language before preparation loads a module.
    const lang::Language language(env.russianUI, env.userLcid, product::kDisplayNameRuWide, {});
    const ui::BoxVoice voice = ui::VoiceOf(language);
    int result = 0;
    if (std::strcmp(argv[1], "error") == 0) {
        // "Нет доступа к системному реестру"
        ui::ShowError(voice, "No access to system registry",
                      "\xCD\xE5\xF2 \xE4\xEE\xF1\xF2\xF3\xEF\xE0 \xEA \xF1\xE8\xF1\xF2\xE5\xEC\xED\xEE\xEC\xF3 "
                      "\xF0\xE5\xE5\xF1\xF2\xF0\xF3");
        result = 1;
    } else if (std::strcmp(argv[1], "warning") == 0) {
        // "Не удаётся создать ярлык" ("Can't create a shortcut")
        result = ui::ShowWarning(voice, "Can't create a shortcut",
                                 "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xF1\xEE\xE7\xE4\xE0\xF2\xFC "
                                 "\xFF\xF0\xEB\xFB\xEA");
    } else if (std::strcmp(argv[1], "localized") == 0) {
        ui::ShowLocalizedWarning(voice, L"Localized warning");
        result = 1;
    } else {
        return 2;
    }
    std::printf("result=%d\n", result);
    return result;
}
