// The one process-wide record of the installer's run: product constants,
// folders and registry paths, the wizard's options, the language module's
// identity and the registry accessor.  It exists from process start to exit
// and is touched only from the user-interface thread, so nothing is locked.
//
//   InitialiseEnvironment  at process start: random seed, locale, Windows
//                          description flags, the Registry in the right view
//   SetProductConstants    first step of the preparation phase
//   ReleaseSetupState      at exit: closes the registry, clears the strings
#pragma once

#include "system/registry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelo::driver {

struct SetupState {
    // Product constants (SetProductConstants).
    std::string Version;
    std::string ProgramName;
    std::string EnglishName;
    std::wstring DisplayName;  // "Кело" until a language module renames it
    int32_t VersionMajor = -1;  // -1: not set, not written to the uninstall entry
    int32_t VersionMinor = -1;

    // Constant strings, fixed from process start.
    std::string WindowsKeyPath;
    std::string MakerKeyPath;
    std::string MakerHomePage;
    std::string LanguageFileList;

    // Environment (InitialiseEnvironment).
    uint32_t UserLcid = 0;
    bool RussianUI = false;
    bool IsVistaOrLater = false;
    bool Is64BitWindows = false;
    bool IsServerWindows = false;
    std::unique_ptr<system::Registry> Registry;

    // System folders (ReadSystemFolders); folders end in a backslash.
    bool HasInstallRights = true;
    std::string InstallDir;
    std::string StartMenuDir;
    std::string UserStartMenuDirLatin;
    std::string UserStartMenuDirDisplay;
    std::string CommonDesktopDir;
    std::string StartupDir;
    std::string UninstallKeyPath;

    // Set by the driver and the wizard.
    std::string PreviousInstallDir;
    bool InstallDirChanged = false;
    std::string FileList;
    bool Proceed = false;
    bool CreateDesktopShortcut = false;
    bool RunProgramAfterInstall = false;

    // Language module (language loading).
    int32_t LanguageIndex = -1;
    int32_t LanguageId = -1;
    int32_t LanguageCharset = 255;
    std::string LanguageFileName;        // file name of the current module, "" when none
    platform::UniqueFile LanguageFile;   // the current module, kept open between lookups

    // The LANGID for MessageBoxExW: the low 16 bits of LanguageId.
    WORD LanguageLangId() const noexcept { return static_cast<WORD>(LanguageId & 0xFFFF); }
};

// The one instance.
SetupState& Setup();

void InitialiseEnvironment();
void SetProductConstants();
void ReleaseSetupState();

}  // namespace kelo::driver
