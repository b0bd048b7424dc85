#include "driver/setup_state.h"

#include "driver/product.h"
#include "platform/random.h"
#include "probes/os_detection.h"

namespace kelo::driver {

SetupState& Setup() {
    static SetupState state;
    return state;
}

void InitialiseEnvironment() {
    SetupState& s = Setup();
    s.WindowsKeyPath = kWindowsKeyPath;
    s.MakerKeyPath = kMakerKeyPath;
    s.MakerHomePage = kMakerHomePage;
    s.LanguageFileList = kLanguageFileList;

    // The console capture draws its temporary file names from this generator.
    platform::SeedRandomFromClock();
    s.UserLcid = ::GetUserDefaultLCID();
    s.VersionMajor = -1;
    s.VersionMinor = -1;
    s.RussianUI = IsRussianUiLocale(s.UserLcid);

    probes::OsFlags flags;
    probes::DetectOperatingSystem(flags);  // the text itself is not kept
    s.IsVistaOrLater = flags.IsVistaOrLater;
    s.Is64BitWindows = flags.Is64BitWindows;
    s.IsServerWindows = flags.IsServerWindows;

    s.Registry = std::make_unique<system::Registry>(s.Is64BitWindows ? system::kAccess64
                                                                     : system::kAccess32);
}

void SetProductConstants() {
    SetupState& s = Setup();
    s.Version = kVersion;
    s.ProgramName = kProgramName;
    s.EnglishName = s.ProgramName;
    s.DisplayName = kDisplayNameRuWide;
    s.VersionMajor = kVersionMajor;
    s.VersionMinor = kVersionMinor;
}

void ReleaseSetupState() {
    SetupState& s = Setup();
    s.LanguageFile.reset();
    s.Registry.reset();  // closes any open key
    s = SetupState{};
}

}  // namespace kelo::driver
