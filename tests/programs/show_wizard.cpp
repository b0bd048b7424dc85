// Shows the setup wizard with one of the sample language modules, for the
// screenshots and for trying the form by hand; installs nothing.
//   show_wizard english|russian|japanese [DESTINATION]
// When the form closes it prints what the wizard decided:
//   proceed=0|1 folder=... desktop=0|1 run=0|1
#include "../common/table_texts.h"
#include "lang/code_pages.h"
#include "platform/text_codec.h"
#include "product/product.h"
#include "sample_modules.h"
#include "ui/forms/application.h"
#include "ui/message_boxes.h"
#include "ui/setup_form.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace kelo;
    if (argc < 2) return 2;
    for (const testing::SampleModule& module : testing::SampleModules()) {
        if (std::strcmp(module.name, argv[1]) != 0) continue;
        testing::TableTexts texts;
        texts.entries = module.entries;
        texts.codePage = lang::ModuleCodePage(module.charset, module.langId).value_or(0);
        const ui::WizardStart start{argc > 2 ? argv[2] : "C:\\Program Files\\Kelo\\",
                                    platform::FromAnsi(product::kVersion), module.charset};
        // The warnings speak as the module does: its name and its language.
        const ui::BoxVoice voice{false, texts.Text("progname"), platform::FromAnsi(product::kProgramName),
                                 static_cast<uint16_t>(module.langId & 0xFFFF)};

        ui::forms::Application().Initialize();
        ui::SetupForm form(texts, start, voice);
        ui::forms::Application().Run(form);
        const ui::WizardChoices& choices = form.Choices();
        std::printf("proceed=%d folder=%s desktop=%d run=%d\n", choices.proceed ? 1 : 0,
                    choices.installDir.c_str(), choices.createDesktopShortcut ? 1 : 0,
                    choices.runProgramAfterInstall ? 1 : 0);
        return 0;
    }
    return 2;
}
