// Reading a language module's text: lines, key lines, an entry's value and
// the module's integers, exactly as the installer reads them.  Pure code over
// the file's bytes; the file itself is read by the lookups.
//
// Lines: a line ends at LF; a CR before that LF and any CR not followed by LF
// are dropped from the text; byte 0x1A (Ctrl-Z) ends the file; a last line
// without a break is still a line.
// Key lines: only a line whose very first byte is "[" can introduce a key.  It
// introduces key K when, trimmed of bytes up to 0x20 at both ends and with
// ASCII letters lowered, it holds K (lowered) and "]" from its second byte on;
// whatever follows the "]" is ignored.  Only A to Z fold: a key spelled with a
// non-ASCII look-alike letter is a different key.
// Values: the line after the first key line of the key, as it stands, then the
// following lines up to (not including) the first line that is blank after
// trimming, or the end of the file.  A value whose first line is empty counts
// as absent (and has no further lines).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::lang {

// The file's lines by the rules above.  With `truncated` (the bytes end where
// a read failed) a last line that has no LF yet is left out: it was not read
// in full.
std::vector<std::string> SplitModuleLines(std::string_view bytes, bool truncated = false);

// The line with every leading and trailing byte up to 0x20 removed.
std::string_view TrimControls(std::string_view line);
inline bool IsBlankLine(std::string_view line) { return TrimControls(line).empty(); }

// True when `line` is a key line that introduces `key`.
bool IntroducesKey(std::string_view line, std::string_view key);

// One entry as found in one module.  `lines` holds the first value line and
// the further lines of the value; it is empty when the key was not found or
// was the file's last line.
struct ModuleEntry {
    std::vector<std::string> lines;

    const std::string& FirstLine() const;
    // Absent entries and entries with an empty first line lead to the fallback.
    bool HasText() const { return !FirstLine().empty(); }
};

// The first entry of `key` in the module's lines.
ModuleEntry FindEntry(const std::vector<std::string>& lines, std::string_view key);
// The same over the raw bytes (see SplitModuleLines for `truncated`).
ModuleEntry FindEntry(std::string_view bytes, std::string_view key, bool truncated = false);

// The value's lines joined with CR LF, without a trailing CR LF; with
// `skipFirstLine` the first line is left out.
std::string JoinBlock(const ModuleEntry& entry, bool skipFirstLine);

// A module integer: optional leading spaces, an optional sign, decimal digits
// or hexadecimal ones after "$", "x" or "0x", nothing after the last digit,
// within the signed 32-bit range.  Nothing when the text is not one.
std::optional<int32_t> ParseModuleInteger(std::string_view text);

// Splits a block at each CR LF (a block without one is one piece).
std::vector<std::string_view> SplitBlock(std::string_view block);

// Replaces "%1" with args[0] everywhere; only when the text then holds "%2",
// "%2" with args[1]; and so on up to "%4".  The chain stops at the first
// number that does not occur.  A missing argument counts as empty.
std::string SubstitutePlaceholders(std::string text, const std::vector<std::string>& args);
// The same over text already decoded, for arguments in other code pages.
std::wstring SubstitutePlaceholders(std::wstring text, const std::vector<std::wstring>& args);

}  // namespace kelo::lang
