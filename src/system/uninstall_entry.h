// The installation step after the wizard: the uninstall entry in Windows'
// list of installed programs, the Start-menu groups of earlier installations
// removed, the program files installed, the shortcuts made, and the
// installed size recorded in the entry.
//
// The setup gathers the texts and folders into a RegistrationPlan
// (registration_plan.h) and hands it to ApplyRegistration, which carries it
// out in the given registry view and reports what it did:
//   - the entry's key is opened (created) under HKEY_LOCAL_MACHINE and its
//     values written; when that fails nothing else is touched;
//   - the old Start-menu groups are removed and the folders made, then the
//     files installed; when the list could not be installed at all, it ends
//     at once (no shortcuts, no "EstimatedSize", the settings key not
//     re-opened);
//   - when the installation moves to another folder, the entry and the
//     removal of the old groups wait until every file is in place: a move
//     that fails leaves the old installation's entry and groups as they were;
//   - otherwise it makes the shortcuts, records the size and makes sure the
//     product's settings key of the current user exists, as it does after
//     a failure that leaves the entry as it was.
// Nothing here shows a message; the file installer reports its own, and the
// completion phase tells the user the outcome.
#pragma once

#include "install/file_list_installer.h"
#include "system/registration_plan.h"
#include "system/registry.h"

#include <functional>

namespace kelo::system {

// `installFiles` installs the file list (the file-list installer).
RegistrationOutcome ApplyRegistration(const RegistrationPlan& plan, REGSAM access,
                                      const std::function<install::FileListResult()>& installFiles);

}  // namespace kelo::system
