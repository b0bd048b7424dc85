// Files held by other programs, found before the completion changes
// anything: which files the completion must be able to replace, and how
// those that another program holds open are listed for the user.
#pragma once

#include "system/registration_plan.h"

#include <string>
#include <vector>

namespace kelo::system {

// The files that must be free before the completion's first change: every
// file of the plan's file list (a failure to write one undoes the whole
// run), each once, in the list's order.  Those that are not there need
// nothing; the check passes them by.
std::vector<std::string> FilesToCheckBeforeChanges(const RegistrationPlan& plan);

// A file that another program holds open, with the programs that hold it
// where Windows can tell (none otherwise).
struct HeldFile {
    std::wstring path;
    std::vector<std::wstring> programs;
};

// The files as the box lists them: one per line, named from the install
// folder on (a file outside it by its full path), each followed by the
// programs that hold it in parentheses, each program once.
std::wstring HeldFilesList(const std::vector<HeldFile>& held, const std::wstring& installDir);

// The files of `paths` that are there and cannot be opened now for
// replacement (for writing and deletion, shared with nobody), with the
// programs that hold them as the Restart Manager names them (Windows Vista
// and later).
std::vector<HeldFile> FindHeldFiles(const std::vector<std::string>& paths);

}  // namespace kelo::system
