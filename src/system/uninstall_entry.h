// The installation step after the wizard: the uninstall entry in Windows'
// list of installed programs, the Start-menu groups of earlier installations
// removed, the program files installed, the shortcuts made, and the
// installed size recorded in the entry.
//
// RegisterAndInstall gathers the texts and folders into a RegistrationPlan
// (registration_plan.h) and hands it to ApplyRegistration, which carries it
// out through the setup's Registry:
//   - the entry's key is opened (created) under HKEY_LOCAL_MACHINE and its
//     values written; a registry failure there ends everything up to the
//     measuring of the size silently;
//   - when installing the files fails, it ends at once: no shortcuts, no
//     "EstimatedSize", the entry's key left open, the settings key not
//     re-opened;
//   - otherwise it ends with the product's settings key of the current
//     user open on the Registry (OpenProductUserKey).
// Nothing here shows a message; the file installer reports its own.
#pragma once

#include "system/registration_plan.h"

#include <functional>

namespace kelo::system {

void RegisterAndInstall(bool createDesktopShortcut);

// The Windows side of RegisterAndInstall; `installFiles` installs the file
// list and reports success (the file-list installer).
void ApplyRegistration(const RegistrationPlan& plan, const std::function<bool()>& installFiles);

// The plan's inputs taken from the setup state and today's date; the three
// texts of the language module are left for the caller to fill in.
RegistrationInputs RegistrationInputsFromState(bool createDesktopShortcut);

}  // namespace kelo::system
