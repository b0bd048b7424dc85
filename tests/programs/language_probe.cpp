// Loads the language modules of an install folder as KeloSetup.exe does, after
// the same start-up, and prints what was chosen:
//   language_probe FOLDER      (FOLDER holds "language\")
// Prints "lcid=", "russianui=", "result=", "module=", "languageid=",
// "charset=" lines, and "box=" for each box that loading would show (the
// boxes are recorded, not shown).  Exit code 0 when a module is current.
#include "lang/language.h"
#include "platform/text_codec.h"
#include "probes/environment.h"
#include "product/product.h"
#include "system/product_key.h"
#include "platform/registry.h"
#include "ui/message_boxes.h"

#include <cstdio>
#include <string>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const probes::Environment env = probes::DetectEnvironment();
    std::string installDir = argv[1];
    if (installDir.empty() || installDir.back() != '\\') installDir += '\\';
    ui::SetBoxHookForTests([](const ui::BoxCall& box) {
        std::printf("box=%s\n", platform::ToUtf8(box.text).c_str());
        return IDOK;
    });

    // The language and its boxes as the setup makes and shows them.
    const lang::Language builtIn(env.russianUI, env.userLcid, product::kDisplayNameRuWide,
                                 ui::ShowLanguageError);
    const REGSAM access = platform::AccessFor(env.is64BitWindows);
    lang::CurrentModuleFile moduleFile;
    const lang::LoadedLanguage result = builtIn.Load(
        installDir, [access] { return system::ReadProductUserString(access, "LangFile"); }, moduleFile);
    if (result.error) ui::ShowLanguageError(*result.error, result.language);
    const bool loaded = !result.error;
    const lang::Language& language = result.language;

    std::printf("lcid=%u\nrussianui=%d\nresult=%d\nmodule=%s\nlanguageid=%d\ncharset=%d\n", env.userLcid,
                env.russianUI ? 1 : 0, loaded ? 1 : 0, language.FileName().c_str(), language.Id(),
                language.Charset());
    return loaded ? 0 : 1;
}
