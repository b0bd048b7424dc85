/*
 * Holds the pure side of the version rules: naming the kind of a file type, pulling numbers and
 * text out of bytes already read, and comparing versions. The version-block helpers take offsets
 * rather than pointers and check each against the block's size before reading. The readers in
 * version_readers_win.cpp feed them bytes and pass the parsed versions to CompareExeVersions or
 * CompareNumbers.
 */
#include "install/versions.h"

#include "lang/module_reader.h"

#include <vector>

namespace kelo::install {

VersionKind VersionKindOf(std::string_view type) {
    if (type == "exe") return VersionKind::Exe;
    if (type == "lng") return VersionKind::Lng;
    if (type == "pak") return VersionKind::Pak;
    if (type == "cok") return VersionKind::Cok;
    if (type == "3bs") return VersionKind::Bank3bs;
    return VersionKind::None;
}

std::int32_t HeaderNumber(std::string_view fileStart, HeaderField field) {
    // Widths above 4 do not fit the 32-bit result and give 0. The offset is widened to 64 bits so
    // offset plus width cannot wrap.
    if (field.width > 4 || fileStart.size() < std::uint64_t{field.offset} + field.width) return 0;
    std::uint32_t number = 0;
    // Bytes are taken from the highest address down, making the first byte the lowest. For
    // example, bytes 0x34 at offset 6 and 0x12 at offset 7 give 0x1234, which is 4660.
    for (std::uint32_t i = field.width; i-- > 0;)
        number = number << 8 | static_cast<unsigned char>(fileStart[field.offset + i]);
    return static_cast<std::int32_t>(number);
}

std::optional<std::uint32_t> FirstTranslation(std::string_view block, BlockValue value) {
    constexpr std::uint64_t kEntry = sizeof(std::uint32_t);
    if (value.length < kEntry || value.offset > block.size() || block.size() - value.offset < kEntry)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(block.data() + value.offset);
    // Little-endian: the bytes 09 04 b0 04 give 0x04b00409, language 0x0409 in the low word and
    // code page 0x04b0 in the high one.
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t{p[3]} << 24;
}

std::string FileVersionSubBlock(std::uint32_t translation) {
    // The language, then the code page, each as four lower-case hex digits.
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "\\StringFileInfo\\";
    // Low word first. Translation 0x04b00409 gives "\StringFileInfo\040904b0\FileVersion".
    for (const unsigned half : {translation & 0xFFFFu, translation >> 16})
        for (int shift = 12; shift >= 0; shift -= 4) name += kDigits[(half >> shift) & 0xF];
    return name + "\\FileVersion";
}

std::string BlockText(std::string_view block, BlockValue value) {
    if (value.length == 0 || value.offset >= block.size()) return {};
    const std::string_view rest = block.substr(static_cast<std::size_t>(value.offset));
    // Without a zero byte, find gives npos and the text runs to the block's end.
    return std::string(rest.substr(0, rest.find('\0')));
}

std::string LangVerLine(std::string_view content) {
    const std::vector<std::string> lines = lang::SplitModuleLines(content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lang::IntroducesKey(lines[i], "langver"))
            return i + 1 < lines.size() ? lines[i + 1] : std::string();
    }
    // No key line falls back to the last line; with no lines at all the result is empty.
    return lines.empty() ? std::string() : lines.back();
}

bool IsOlderVersion(const std::string& newVersion, const std::string& installedVersion) {
    std::string installed = installedVersion;
    std::string fresh = newVersion;
    std::int32_t installedPart = 0;
    std::int32_t newPart = 0;

    // Takes the next part off `text` into `part`; false when it does not convert.
    auto takePart = [](std::string& text, std::int32_t& part) {
        const auto dot = text.find('.');
        // A dot at the front or no dot leaves both the text and the previous part unchanged, so
        // the next pass compares that same part again.
        if (dot == std::string::npos || dot == 0) return true;  // keeps the last part
        const auto value = lang::ParseModuleInteger(std::string_view(text).substr(0, dot));
        if (!value) return false;
        part = *value;
        text.erase(0, dot + 1);
        return true;
    };

    for (int pass = 0; pass < 3; ++pass) {
        if (!takePart(installed, installedPart)) return false;
        if (!takePart(fresh, newPart)) return true;
        if (installedPart != newPart) return installedPart > newPart;
    }
    // After three equal parts, the remaining text converts whole: "84" installed against "90" new
    // is not older.
    const auto installedRest = lang::ParseModuleInteger(installed);
    if (!installedRest) return false;
    const auto newRest = lang::ParseModuleInteger(fresh);
    if (!newRest) return true;
    return *installedRest > *newRest;
}

OlderCheck CompareExeVersions(const std::string& newVersion, const std::string& installedVersion) {
    OlderCheck check{false, installedVersion, newVersion};
    // An installed file with no version text, or identical strings, is never older, whatever the
    // parts would say.
    check.older = !installedVersion.empty() && newVersion != installedVersion &&
                  IsOlderVersion(newVersion, installedVersion);
    return check;
}

OlderCheck CompareNumbers(std::int32_t newNumber, std::int32_t installedNumber) {
    // For installed 5 and new 3, older is true and the texts are "5" and "3".
    return {installedNumber > newNumber, std::to_string(installedNumber), std::to_string(newNumber)};
}

bool LngVersionsCompared(std::string_view targetPath) {
    return targetPath.find('!') == std::string_view::npos;
}

}  // namespace kelo::install
