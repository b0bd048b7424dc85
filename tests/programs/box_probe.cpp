// Shows one of the installer's message boxes for the robot to read and
// answer, after the same start-up as KeloSetup.exe:
//   box_probe error|warning|localized
// Exits with the box's result.
#include "lang/language.h"
#include "probes/environment.h"
#include "product/builtin_texts.h"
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
        ui::ShowError(voice, product::BuiltInText(product::TextId::NoRegistryAccess));
        result = 1;
    } else if (std::strcmp(argv[1], "warning") == 0) {
        result = ui::ShowWarning(voice, {L"Can't create a shortcut", L"Не удаётся создать ярлык"});
    } else if (std::strcmp(argv[1], "localized") == 0) {
        ui::ShowLocalizedWarning(voice, L"Localized warning");
        result = 1;
    } else {
        return 2;
    }
    std::printf("result=%d\n", result);
    return result;
}
