#include "install/versions.h"

#include <limits>

namespace kelo::install {

VersionKind VersionKindOf(std::string_view type) {
    if (type == "exe") return VersionKind::Exe;
    if (type == "lng") return VersionKind::Lng;
    if (type == "pak") return VersionKind::Pak;
    if (type == "cok") return VersionKind::Cok;
    if (type == "3bs") return VersionKind::Bank3bs;
    return VersionKind::None;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

namespace {

// Splits off the next line; false at the end (or at a Ctrl-Z, which ends
// the file).  The line ends at LF and its CRs are dropped.
bool NextLine(std::string_view& rest, std::string& line) {
    if (rest.empty() || rest.front() == '\x1A') return false;
    auto end = rest.find_first_of("\n\x1A");
    const std::string_view raw = rest.substr(0, end);
    line.clear();
    for (char c : raw)
        if (c != '\r') line += c;
    if (end == std::string_view::npos) rest = {};
    else rest.remove_prefix(rest[end] == '\n' ? end + 1 : end);
    return true;
}

bool IsLangVerHeader(std::string_view line) {
    if (line.empty() || line.front() != '[') return false;
    // Trimmed of bytes up to the blank at both ends; the "[" stays first.
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
    constexpr std::string_view kTag = "langver]";
    if (line.size() < 1 + kTag.size()) return false;
    for (std::size_t i = 0; i < kTag.size(); ++i) {
        char c = line[1 + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTag[i]) return false;
    }
    return true;
}

}  // namespace

std::string LangVerLine(std::string_view content) {
    std::string_view rest = content;
    std::string line;
    std::string last;
    while (NextLine(rest, line)) {
        last = line;
        if (IsLangVerHeader(line)) {
            // The next line, or nothing when the key line ends the file.
            return NextLine(rest, line) ? line : std::string();
        }
    }
    return last;
}

bool IsOlderVersion(const std::string& newVersion, const std::string& installedVersion) {
    std::string installed = installedVersion;
    std::string fresh = newVersion;
    std::int32_t installedPart = 0;
    std::int32_t newPart = 0;

    // Takes the next part off `text` into `part`; false when it does not convert.
    auto takePart = [](std::string& text, std::int32_t& part) {
        const auto dot = text.find('.');
        if (dot == std::string::npos || dot == 0) return true;  // keeps the last part
        const auto value = ParseInteger(std::string_view(text).substr(0, dot));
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
    const auto installedRest = ParseInteger(installed);
    if (!installedRest) return false;
    const auto newRest = ParseInteger(fresh);
    if (!newRest) return true;
    return *installedRest > *newRest;
}

OlderCheck CompareExeVersions(const std::string& newVersion, const std::string& installedVersion) {
    OlderCheck check{false, installedVersion, newVersion};
    check.older = !installedVersion.empty() && newVersion != installedVersion &&
                  IsOlderVersion(newVersion, installedVersion);
    return check;
}

OlderCheck CompareNumbers(std::int32_t newNumber, std::int32_t installedNumber) {
    return {installedNumber > newNumber, std::to_string(installedNumber), std::to_string(newNumber)};
}

bool LngVersionsCompared(std::string_view targetPath) {
    return targetPath.find('!') == std::string_view::npos;
}

}  // namespace kelo::install
