// What the release check decides about one file of the release folder, from
// its name and bytes alone: the version that the installer will read of it,
// by the installer's own rules, and the reasons to refuse it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelo::release {

// The version as the installer reads it before this file replaces an
// installed one: an executable's FileVersion ("none" when it has none), a
// language module's [LangVer] number, a data bank's header number; "not
// compared" for the types whose version the installer never reads (the
// libraries, the locale table).  "unreadable" when the rule finds nothing.
std::string VersionAsInstallerReads(std::string_view name, std::string_view bytes);

// Why the file must not be embedded; empty when it may.  `versionRequired`:
// an executable whose FileVersion the older-file question needs.
std::vector<std::string> RefusalsOf(std::string_view name, std::string_view bytes, bool versionRequired);

}  // namespace kelo::release
