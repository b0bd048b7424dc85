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
#include "product/builtin_texts.h"
#include "product/product.h"
#include "system/run_lock.h"
#include "ui/forms/application.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/module_texts.h"
#include "ui/progress_window.h"
#include "ui/setup_form.h"

#include <exception>
#include <string_view>

namespace kelo::driver {

int ReportFatalError(const std::exception& error) {
    const auto* setupError = dynamic_cast<const SetupError*>(&error);
    const std::wstring message = setupError ? setupError->Message() : platform::FromAnsi(error.what());
    ui::ShowBox({message, platform::FromAnsi(product::kProgramName), MB_OK | MB_ICONHAND | MB_TASKMODAL, false, 0});
    return kExitFatal;
}

namespace {

// Another run finds this one by the names of its windows.
static_assert(std::string_view(product::kSetupWindowClass) == ui::kSetupFormClass);
static_assert(std::string_view(product::kProgressWindowClass) == ui::kProgressClassName);

// The lock of one run at a time, or nothing when this run must not go on:
// another run holds it (its window is brought to the front), or it cannot
// be had (the user has been told why; the run never goes on without it).
// Nothing has been read or written yet, so no module speaks: the built-in
// texts in the language of the user's locale.
std::optional<system::RunLock> TakeRunLock(int& exitCode) {
    system::RunLock::Attempt attempt = system::RunLock::Take(0);
    if (attempt.state == system::LockState::Ours) return std::move(attempt.lock);
    const bool russianUI = product::IsRussianUiLocale(::GetUserDefaultLCID());
    const ui::BoxVoice voice{russianUI, product::kDisplayNameRuWide, platform::FromAnsi(product::kProgramName), 0};
    const std::vector<std::wstring> name{russianUI ? std::wstring(product::kDisplayNameRuWide)
                                                   : platform::FromAnsi(product::kProgramName)};
    switch (attempt.state) {
        case system::LockState::Held:
            ui::ShowWarning(voice, product::BuiltInText(product::TextId::SetupRunning, name));
            system::BringRunningSetupToFront();
            exitCode = kExitAlreadyRunning;
            return std::nullopt;
        case system::LockState::Taken:
            ui::ShowError(voice, product::BuiltInText(product::TextId::RunLockTaken, name));
            break;
        default:
            ui::ShowError(voice, product::BuiltInText(product::TextId::RunLockFailed,
                                                      {name[0], std::to_wstring(attempt.error)}));
            break;
    }
    exitCode = kExitFatal;
    return std::nullopt;
}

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

    // The old folder of a move that was cut off after it had succeeded: its
    // uninstaller is started last, as that run would have started it, since
    // it waits for this run to end.
    std::string moveToFinish;
    const platform::ScopeExit finishMove([&] {
        if (!moveToFinish.empty()) StartOldUninstaller(moveToFinish);
    });
    const std::optional<Prepared> prepared =
        RunPreparation(env, builtIn, moduleFile, preparationFeedback, moveToFinish);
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
    // Before anything is read or written, and held to the end of the run:
    // a second run would take this one's journal for a cut-off run's.
    int refused = kExitDone;
    const std::optional<system::RunLock> lock = TakeRunLock(refused);
    if (!lock) return refused;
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
