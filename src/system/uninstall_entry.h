// The installation step after the wizard: the user's Startup link removed,
// the compatibility mark, the uninstall entry in Windows' list of installed
// programs, the Start-menu groups of earlier installations removed, the
// program files installed, the shortcuts made, the installed size recorded
// in the entry, and the product's settings key of the current user.
//
// The setup gathers the texts and folders into a RegistrationPlan
// (registration_plan.h), whose steps say the order, and hands it to
// ApplyRegistration, which goes through them in one loop (step_runner.h):
// before each step acts, it learns what undoes it and keeps that in the
// journal (install_journal.h), flushed.  What a failure means is the step's
// (FailureMeaning):
//   - the mark, an entry value or a program file that fails ends the list:
//     no further step runs, every step done is undone, last first, and the
//     machine is as the wizard's Cancel would have left it;
//   - the Startup link or a shortcut that fails is reported, and the run
//     goes on;
//   - anything else is worth doing, but nothing depends on it.
// A replaced program file, link or Startup link, and a removed group, wait
// under a backup name beside them (a rename: no copy, no extra space) and
// are deleted once the completion has succeeded; after a rollback they are
// back in their place.  Either way the journal is removed at the end, unless
// something could not be undone: then it stays, for the next start.
//
// Nothing here shows a message; the file installer reports its own, and the
// completion phase tells the user the outcome.
#pragma once

#include "system/registration_plan.h"
#include "platform/registry.h"

#include <cstddef>
#include <functional>
#include <string>

namespace kelo::system {

// The program files, one by one, as the file-list installer does them.
struct FileSteps {
    // The list of `count` files begins, and ends.
    std::function<void(std::size_t count)> begin;
    std::function<void()> end;
    // Installs item `index` of the plan's list, renaming an installed file
    // to `backup` first; false when it failed (reported already).
    std::function<bool(std::size_t index, const std::string& backup)> install;
};

// `startupFailed` is called at once when the user's Startup link cannot be
// handled (or its folder not read), so that the user hears of it before any
// program file is installed; the outcome says so too.
[[nodiscard]] RegistrationOutcome ApplyRegistration(const RegistrationPlan& plan, REGSAM access, const FileSteps& files,
                                                    const std::function<void()>& startupFailed = {});

}  // namespace kelo::system
