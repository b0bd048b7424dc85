// File versions and the older-file rule.
//
// Before a payload file replaces an installed file of the same name, the
// installer reads a version from both and asks the user when the new one is
// older.  Executables carry the FileVersion text of their version resource,
// language modules the number under "[LangVer]", the application's data
// files a little-endian number at a fixed offset of their header.  This
// header holds the pure part (parsing, comparison, which rule serves which
// type); the readers that touch files are in version_readers.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::install {

// How a file type (the extension as written, case-sensitive) carries its version.
enum class VersionKind { None, Exe, Lng, Pak, Cok, Bank3bs };
VersionKind VersionKindOf(std::string_view type);

// Where the header readers find their number: bytes [offset, offset+width).
struct HeaderField {
    std::uint32_t offset;
    std::uint32_t width;
};
inline constexpr HeaderField kPakVersionField{6, 2};
inline constexpr HeaderField kCokVersionField{5, 2};
inline constexpr HeaderField k3bsVersionField{6, 1};

// The header number of a file that begins with `fileStart`: unsigned,
// little-endian; 0 when the file is too short to hold the whole field.
std::int32_t HeaderNumber(std::string_view fileStart, HeaderField field);

// An executable's version block as GetFileVersionInfoA filled it, and where
// VerQueryValueA found a value in it.  The block comes from a file that may be
// damaged, so a value is only read where it lies wholly inside the block.
struct BlockValue {
    std::uint64_t offset = 0;  // from the block's start
    std::uint64_t length = 0;  // as VerQueryValueA reported it
};
// The first entry of "\VarFileInfo\Translation": language in the low word,
// code page in the high one.  Nothing when the value is shorter than one
// entry or does not lie inside the block.
std::optional<std::uint32_t> FirstTranslation(std::string_view block, BlockValue value);
// "\StringFileInfo\" + language and code page as four lower-case
// hexadecimal digits each + "\FileVersion".
std::string FileVersionSubBlock(std::uint32_t translation);
// The zero-terminated text of a string value, cut at the block's end; empty
// for an empty value or one that starts outside the block.
std::string BlockText(std::string_view block, BlockValue value);

// The line a language module's version is read from: the line after the
// first "[LangVer]" key line, or the file's last line when there is none;
// empty when the key line is the last line.  Lines and key lines follow the
// language modules' own rules (lang/module_reader.h); the line is converted
// with ParseModuleInteger.
std::string LangVerLine(std::string_view content);

// True when `newVersion` is lower than `installedVersion`, comparing up to
// three dot-separated parts as numbers and then the rest.  A part that does
// not convert ends the comparison: in the installed version with false, in
// the new one with true ("2.8.6d.84" installed: nothing counts as older).
// A string without a "." after its first character keeps its part value of
// the previous pass, which starts at 0.  Parts convert as the modules'
// integers do (ParseModuleInteger).
bool IsOlderVersion(const std::string& newVersion, const std::string& installedVersion);

// The outcome of the older-file rule, with the two versions as the
// question shows them (version strings, or numbers in decimal).
struct OlderCheck {
    bool older = false;
    std::string installedText;
    std::string newText;
};

// exe: the installed version is not empty, the two differ and the new one is lower.
OlderCheck CompareExeVersions(const std::string& newVersion, const std::string& installedVersion);
// pak, cok, 3bs and lng: the installed number is greater.
OlderCheck CompareNumbers(std::int32_t newNumber, std::int32_t installedNumber);
// Language modules whose path holds "!" (the locale table) are never compared.
bool LngVersionsCompared(std::string_view targetPath);

}  // namespace kelo::install
