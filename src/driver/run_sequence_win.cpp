#include "driver/run_sequence.h"

#include "driver/completion.h"
#include "driver/destination_check.h"
#include "driver/preparation.h"
#include "lang/language.h"
#include "platform/random.h"
#include "platform/setup_error.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "probes/environment.h"
#include "product/product.h"
#include "ui/forms/application.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/module_texts.h"
#include "ui/progress_window.h"
#include "ui/setup_form.h"

#include <exception>

namespace kelo::driver {

int ReportFatalError(const std::exception& error) {
    const auto* setupError = dynamic_cast<const SetupError*>(&error);
    const std::wstring message = setupError ? setupError->Message() : platform::FromAnsi(error.what());
    ui::ShowBox({message, platform::FromAnsi(product::kProgramName), MB_OK | MB_ICONHAND | MB_TASKMODAL, false, 0});
    return kExitFatal;
}

namespace {

// The phases, each given what the ones before it made:
//   environment -> preparation -> (folders, language) -> wizard -> choices
//   -> completion -> exit code
int RunPhases(const probes::Environment& env) {
    auto& application = ui::forms::Application();
    application.Initialize();

    // Preparation speaks the built-in texts until it has loaded a module.
    const lang::Language builtIn(env.russianUI, env.userLcid, product::kDisplayNameRuWide,
                                 ui::ShowLanguageError);
    ui::InstallFeedback preparationFeedback(ui::Progress(), builtIn);
    // The loaded language's current module, open between lookups until no
    // more texts are needed.
    lang::CurrentModuleFile moduleFile;

    const std::optional<Prepared> prepared = RunPreparation(env, builtIn, moduleFile, preparationFeedback);
    if (!prepared) return kExitDone;  // the user has been told why
    const system::SystemFolders& folders = prepared->folders;
    const lang::Language& language = prepared->language;

    ui::WizardChoices choices;
    {
        ui::LanguageTexts texts(language);
        const std::string defaultFolder = folders.programFilesDir + product::kProgramName + "\\";
        ui::WizardStart start{folders.installDir, platform::FromAnsi(product::kVersion), language.Charset()};
        start.checkDestination = [&](const std::string& folder) {
            return CheckDestination(folder, folders.installDir, defaultFolder, env.isServerWindows);
        };
        start.makeFolder = [&](const std::string& folder, bool& made) {
            return MakeDestination(folder, folders.programFilesDir, made);
        };
        ui::SetupForm wizard(texts, start, ui::VoiceOf(language));
        application.Run(wizard);  // until the wizard closes
        choices = wizard.Choices();
    }
    ui::InstallFeedback feedback(ui::Progress(), language);
    const bool completed = RunCompletion(env, *prepared, choices, feedback);
    moduleFile.Release();
    return completed ? kExitDone : kExitIncomplete;
}

}  // namespace

int RunSetup() {
    // The console capture draws its temporary file names from this generator.
    platform::SeedRandomFromClock();
    const probes::Environment env = probes::DetectEnvironment();
    platform::ComApartment com;  // shell links need COM on this thread
    try {
        return RunPhases(env);
    } catch (const std::exception& error) {
        return ReportFatalError(error);
    }
}

}  // namespace kelo::driver
