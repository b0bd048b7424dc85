/*
 * Keeps the single SetupState in a function-local static and fills it in stages: the constants and
 * the environment at process start, the product constants later, and a full reset at exit.
 */
#include "driver/setup_state.h"

#include "product/product.h"
#include "platform/random.h"
#include "probes/os_detection.h"

namespace kelo::driver {

SetupState& Setup() {
    static SetupState state;
    return state;
}

void InitialiseEnvironment() {
    SetupState& s = Setup();
    s.WindowsKeyPath = product::kWindowsKeyPath;
    s.MakerKeyPath = product::kMakerKeyPath;
    s.MakerHomePage = product::kMakerHomePage;
    s.LanguageFileList = product::kLanguageFileList;

    // The console capture draws its temporary file names from this generator.
    platform::SeedRandomFromClock();
    s.UserLcid = ::GetUserDefaultLCID();
    // Reset here so that no version is written to the uninstall entry until SetProductConstants
    // sets one.
    s.VersionMajor = -1;
    s.VersionMinor = -1;
    s.RussianUI = product::IsRussianUiLocale(s.UserLcid);

    probes::OsFlags flags;
    probes::DetectOperatingSystem(flags);  // the text itself is not kept
    s.IsVistaOrLater = flags.isVistaOrLater;
    s.Is64BitWindows = flags.is64BitWindows;
    s.IsServerWindows = flags.isServerWindows;

    // The registry view follows the bitness detected just above, so the flags must be set first.
    s.Registry = std::make_unique<system::Registry>(s.Is64BitWindows ? system::kAccess64
                                                                     : system::kAccess32);
}

void SetProductConstants() {
    SetupState& s = Setup();
    s.Version = product::kVersion;
    s.ProgramName = product::kProgramName;
    s.EnglishName = s.ProgramName;
    s.DisplayName = product::kDisplayNameRuWide;
    s.VersionMajor = product::kVersionMajor;
    s.VersionMinor = product::kVersionMinor;
}

void ReleaseSetupState() {
    SetupState& s = Setup();
    // Closes the module file and the registry before the record is replaced by a default one,
    // which also clears every string.
    s.LanguageFile.reset();
    s.Registry.reset();  // closes any open key
    s = SetupState{};
}

}  // namespace kelo::driver
