// Writing one payload resource (type = extension, name = file name without
// it) of the installer's own module to its target path.
//
// A first installation writes the file directly.  When a file of that name
// is already installed, the new bytes go to the temporary "~" copy beside
// it, created new once whatever held that name (a copy left by an
// interrupted run, read-only or not, or a link) is gone; for the types that carry a version (exe, pak, 3bs, lng, cok) the two
// versions are compared and the user is asked (through `events`) before an
// older file replaces a newer one.  The
// copy then replaces the installed file in one move, so a failed replace
// leaves the installed file as it was; the temporary copy never outlives a
// failure or a "No".
//
// Only bytes that match the build's digest table are written: a damaged or
// unknown resource is a failure before anything is written.
//
// The bytes are written straight from the module's resource, no copy made.
//
// With a `backup` name, the installed file is not replaced in one move but
// renamed to that name first (in the same folder), then the copy takes its
// place: the completion keeps it until the installation has succeeded or
// been undone.  A failure puts it back.
//
// An installed file that is read-only is not replaced: it fails as a file
// in use does (ERROR_ACCESS_DENIED), though Windows would let it be renamed
// aside.
//
// Failures (no such resource, damaged bytes, a read-only installed file, a
// file that cannot be created or fully written, a move that fails) are reported to `events`
// as a FileFailure naming the target, with the step and the Windows error
// code, and returned as Failed; that report is the only one.
#pragma once

#include "install/install_events.h"

#include <string>

namespace kelo::install {

enum class FileOutcome {
    Written,  // the target holds the payload's bytes
    Kept,     // the user kept the newer installed file
    Failed,   // the error box has been shown; the target is as it was
};

[[nodiscard]] FileOutcome InstallResourceFile(const std::string& name, const std::string& type,
                                const std::string& target, bool compareVersions,
                                InstallEvents& events, const std::string& backup = {});

}  // namespace kelo::install
