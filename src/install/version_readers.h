// Reading the versions of files on disk, and the older-file rule over them.
//
//   VersionOfExe     the FileVersion text of the first translation of the
//                    version resource; empty when there is none (never fails)
//   VersionOfLng     the [LangVer] number of a language module; 0 when the
//                    file is missing; a file that cannot be read or whose
//                    number does not convert is reported to `events` as the
//                    language-file error and gives 0
//   VersionOfHeader  a little-endian number at a fixed offset (VersionOfPak,
//                    VersionOfCok, VersionOf3bs); 0 when the file is
//                    missing, unreadable or too short
//   CheckOlderFile   the older-file rule for a type: is `newFile` older than
//                    `installedFile`, with both versions as text
#pragma once

#include "install/install_events.h"
#include "install/versions.h"

#include <cstdint>
#include <string>

namespace kelo::install {

std::string VersionOfExe(const std::string& path);
std::int32_t VersionOfLng(const std::string& path, InstallEvents& events);
std::int32_t VersionOfHeader(const std::string& path, HeaderField field);
inline std::int32_t VersionOfPak(const std::string& path) { return VersionOfHeader(path, kPakVersionField); }
inline std::int32_t VersionOfCok(const std::string& path) { return VersionOfHeader(path, kCokVersionField); }
inline std::int32_t VersionOf3bs(const std::string& path) { return VersionOfHeader(path, k3bsVersionField); }

// The installed file is read first.  A language module whose installed path
// holds "!" is not read at all and never counts as older.
OlderCheck CheckOlderFile(VersionKind kind, const std::string& newFile,
                          const std::string& installedFile, InstallEvents& events);

}  // namespace kelo::install
