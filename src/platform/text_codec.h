// Text between the 8-bit code pages and the UTF-16 of the W functions.
//
// A language module's text is decoded with the module's own code page, and
// paths and other texts that Windows gave in the system's ANSI code page
// with that one.  The built-in texts are Unicode already.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelo::platform {

// The system's ANSI code page (CP_ACP).
inline constexpr int kSystemCodePage = 0;
inline constexpr int kWesternCodePage = 1252;

// `bytes` decoded with `codePage`; a code page that this Windows lacks
// falls back to the system's.
std::wstring Decode(std::string_view bytes, int codePage);
// A text in the system's ANSI code page.
std::wstring FromAnsi(std::string_view bytes);
// A text for the A functions; nothing when a character has no form in the
// system's ANSI code page (a path made of it would name another file).
std::optional<std::string> ToAnsi(std::wstring_view text);
// UTF-8, for the test programs' reports.
std::string ToUtf8(std::wstring_view text);

}  // namespace kelo::platform
