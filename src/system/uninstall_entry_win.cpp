/*
 * Gathers the wizard's choices and the setup state into RegistrationInputs, adds the language
 * module's texts, plans the registration and hands the plan to ApplyRegistration, which runs the
 * journalled steps and returns their outcome.
 */
#include "system/uninstall_entry.h"

#include "driver/setup_state.h"
#include "platform/file_helpers.h"
#include "install/file_list_installer.h"
#include "lang/lookup.h"

namespace kelo::system {

RegistrationInputs RegistrationInputsFromState(bool createDesktopShortcut, bool installDirChanged) {
    const driver::SetupState& s = driver::Setup();
    RegistrationInputs in;
    in.programName = s.ProgramName;
    in.installDir = s.InstallDir;
    in.version = s.Version;
    in.versionMajor = s.VersionMajor;
    in.versionMinor = s.VersionMinor;
    in.russianUI = s.RussianUI;
    in.makerHomePage = s.MakerHomePage;
    in.uninstallKeyPath = s.UninstallKeyPath;
    in.startMenuDir = s.StartMenuDir;
    in.commonDesktopDir = s.CommonDesktopDir;
    in.userStartMenuDirLatin = s.UserStartMenuDirLatin;
    in.userStartMenuDirDisplay = s.UserStartMenuDirDisplay;
    in.createDesktopShortcut = createDesktopShortcut;
    in.installDirChanged = installDirChanged;
    in.fileList = s.FileList;
    // The date is taken when the inputs are gathered, not from the setup state.
    in.dateStamp = platform::DateStamp();
    return in;
}

RegistrationOutcome RegisterAndInstall(bool createDesktopShortcut, bool installDirChanged) {
    RegistrationInputs in = RegistrationInputsFromState(createDesktopShortcut, installDirChanged);
    // The texts are looked up here rather than in RegistrationInputsFromState, which reads only
    // the setup state and the clock.
    in.nameText = lang::GetText("progname");
    in.descriptionText = lang::GetTextBlock("progdescr0", false);
    in.uninstallText = lang::GetText("uninstall");
    return ApplyRegistration(PlanRegistration(in), install::InstallFileList);
}

}  // namespace kelo::system
