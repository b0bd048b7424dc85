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

std::string LangVerLine(std::string_view content) {
    const std::vector<std::string> lines = lang::SplitModuleLines(content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lang::IntroducesKey(lines[i], "langver"))
            return i + 1 < lines.size() ? lines[i + 1] : std::string();
    }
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
    const auto installedRest = lang::ParseModuleInteger(installed);
    if (!installedRest) return false;
    const auto newRest = lang::ParseModuleInteger(fresh);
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
