// Shows the setup wizard with one of the sample language modules, for the
// screenshots and for trying the form by hand; installs nothing.
//   show_wizard english|russian|japanese [DESTINATION]
// When the form closes it prints what the wizard decided:
//   proceed=0|1 folder=... desktop=0|1 run=0|1
#include "../common/table_texts.h"
#include "product/product.h"
#include "driver/setup_state.h"
#include "lang/code_pages.h"
#include "sample_modules.h"
#include "ui/forms/application.h"
#include "ui/setup_form.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace kelo;
    if (argc < 2) return 2;
    for (const testing::SampleModule& module : testing::SampleModules()) {
        if (std::strcmp(module.name, argv[1]) != 0) continue;
        driver::SetupState& s = driver::Setup();
        s.Version = product::kVersion;
        s.LanguageCharset = module.charset;
        s.LanguageId = module.langId;
        s.LanguageIndex = 0;
        testing::TableTexts texts;
        texts.entries = module.entries;
        texts.codePage = lang::ModuleCodePage(module.charset, module.langId).value_or(0);
        s.DisplayName = texts.Text("progname");
        s.InstallDir = argc > 2 ? argv[2] : "C:\\Program Files\\Kelo\\";

        ui::forms::Application().Initialize();
        ui::SetupForm form(texts);
        ui::forms::Application().Run(form);
        std::printf("proceed=%d folder=%s desktop=%d run=%d\n", s.Proceed ? 1 : 0,
                    s.InstallDir.c_str(), s.CreateDesktopShortcut ? 1 : 0,
                    s.RunProgramAfterInstall ? 1 : 0);
        return 0;
    }
    return 2;
}
