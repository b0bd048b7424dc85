// Path text helpers shared by the installer (pure: no file system, no clock).
// Paths use "\" as the only separator; kept folders end in a backslash.
#pragma once

#include <string>

namespace kelo::install {

// Appends "\" unless the path is empty or already ends in one ("/" does not count).
void AddBackslash(std::string& path);
// A copy without one trailing "\" ("C:\" gives "C:").
std::string StripBackslash(const std::string& path);
// A copy with "~" after the last backslash before the final character, or in
// front when there is none: the name of the temporary copy while replacing.
std::string TildeName(const std::string& path);
// "YYYYMMDD" with the year unpadded, as the uninstall entry's InstallDate.
std::string FormatDateStamp(int year, int month, int day);

}  // namespace kelo::install
