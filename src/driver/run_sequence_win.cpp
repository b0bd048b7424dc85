#include "driver/run_sequence.h"

#include "driver/completion.h"
#include "driver/preparation.h"
#include "driver/setup_state.h"
#include "ui/forms/application.h"
#include "ui/setup_form.h"

#include <exception>

namespace kelo::driver {
namespace {

// An error that escaped a phase ends the run: the user sees its message.
int ReportFatalError(const char* message) {
    const std::string& caption = Setup().EnglishName;
    ::MessageBoxA(nullptr, message, caption.empty() ? "Kelo" : caption.c_str(),
                  MB_OK | MB_ICONHAND | MB_TASKMODAL);
    return kExitFatal;
}

int RunPhases() {
    auto& application = ui::forms::Application();
    application.Initialize();
    if (!RunPreparation()) return kExitDone;  // the user has been told why
    {
        ui::SetupForm wizard;
        application.Run(wizard);  // until the wizard closes: Proceed says how
    }
    return RunCompletion() ? kExitDone : kExitIncomplete;
}

}  // namespace

int RunSetup() {
    InitialiseEnvironment();
    platform::ComApartment com;  // shell links need COM on this thread
    int exitCode;
    try {
        exitCode = RunPhases();
    } catch (const std::exception& error) {
        exitCode = ReportFatalError(error.what());
    }
    ReleaseSetupState();
    return exitCode;
}

}  // namespace kelo::driver
