// Loads the language modules of an install folder as KeloSetup.exe does, after
// the same start-up, and prints what was chosen:
//   language_probe FOLDER      (FOLDER holds "language\")
// Prints "lcid=", "russianui=", "result=", "module=", "languageid=",
// "charset=" lines, and "box=" for each box that loading would show (the
// boxes are recorded, not shown).  Exit code 0 when a module is current.
#include "../common/box_recorder.h"
#include "platform/text_codec.h"
#include "driver/setup_state.h"
#include "lang/selection.h"

#include <cstdio>
#include <string>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    driver::InitialiseEnvironment();
    driver::SetProductConstants();
    driver::SetupState& s = driver::Setup();
    s.InstallDir = argv[1];
    if (s.InstallDir.empty() || s.InstallDir.back() != '\\') s.InstallDir += '\\';
    kelo::testing::BoxRecorder boxes;
    boxes.onBox = [](const kelo::testing::BoxCall& box) {
        std::printf("box=%s\n", platform::ToUtf8(box.text).c_str());
    };
    const bool loaded = lang::LoadLanguages();
    std::printf("lcid=%u\nrussianui=%d\nresult=%d\nmodule=%s\nlanguageid=%d\ncharset=%d\n", s.UserLcid,
                s.RussianUI ? 1 : 0, loaded ? 1 : 0, s.LanguageFileName.c_str(), s.LanguageId,
                s.LanguageCharset);
    driver::ReleaseSetupState();
    return loaded ? 0 : 1;
}
