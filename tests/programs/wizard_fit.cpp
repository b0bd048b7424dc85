// Shows the wizard with shipped language modules at the DPI Windows gives
// its window, and tells whether every text shows whole, on both steps.
//   wizard_fit INSTALL-FOLDER MODULE.lng...
// INSTALL-FOLDER holds "language\" with the modules (as the installer
// leaves it).  One line per module:
//   MODULE dpi=N client=W,H clipped=K
// followed by a line for each text that does not show whole.  Exit code 0
// when every text of every module fits, 1 when one does not, 2 for a wrong
// command line or a module that does not load.
#include "../common/box_recorder.h"
#include "../common/text_fit.h"
#include "lang/language.h"
#include "ui/module_texts.h"
#include "ui/setup_form.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelo;
    if (argc < 3) return 2;
    std::string folder = argv[1];
    if (folder.back() != '\\') folder += '\\';
    testing::BoxRecorder boxes;  // a warning would only mean the test went wrong
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string module = argv[i];
        const lang::Language builtIn(false, 1033, L"Kelo",
                                     [](const product::BilingualText&, const lang::Language&) {});
        lang::CurrentModuleFile moduleFile;
        const lang::LoadedLanguage loaded =
            builtIn.Load(folder, [&] { return std::optional<std::string>(module); }, moduleFile);
        const lang::Language& language = loaded.language;
        if (loaded.error || _stricmp(language.FileName().c_str(), module.c_str()) != 0) {
            std::printf("%s does not load\n", module.c_str());
            return 2;
        }
        ui::LanguageTexts texts(language);
        ui::SetupForm form(texts, {folder, L"2.8.6.84", language.Charset()}, {false, L"Kelo", L"Kelo", 1033});
        form.Show();
        Pump();
        std::vector<std::string> clipped = testing::ClippedTexts(form);
        ::SendMessageW(form.licenceCheckBox.Handle(), BM_CLICK, 0, 0);
        ::SendMessageW(form.nextBitBtn.Handle(), BM_CLICK, 0, 0);
        Pump();
        for (const std::string& problem : testing::ClippedTexts(form)) clipped.push_back("options: " + problem);
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        std::printf("%s dpi=%d client=%ld,%ld clipped=%zu\n", module.c_str(), form.Dpi(), client.right,
                    client.bottom, clipped.size());
        for (const std::string& problem : clipped) std::printf("  %s\n", problem.c_str());
        if (!clipped.empty()) status = 1;
    }
    return status;
}
