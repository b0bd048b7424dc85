// The two things the release check reads of a program or library from the
// release folder, straight from its bytes: whether it is a 32- or 64-bit PE
// image at all, and its version resource (the block that GetFileVersionInfo
// would copy out of it).  The bytes come from outside: every offset is
// checked against the file's size before it is read.
#pragma once

#include <optional>
#include <string_view>

namespace kelo::release {

enum class PeFormat { NotPe, Pe32, Pe32Plus };

PeFormat PeFormatOf(std::string_view file);

// The data of the first RT_VERSION resource (name 1 when there is one, else
// the first name; its first language), or nothing when the image has none or
// its resource tree points outside the file.
std::optional<std::string_view> VersionResource(std::string_view file);

// The data of the resource of string type `type` and string name `name`
// (compared without regard to ASCII case, as FindResource compares them), in
// its first language.
std::optional<std::string_view> NamedResource(std::string_view file, std::string_view type,
                                              std::string_view name);

}  // namespace kelo::release
