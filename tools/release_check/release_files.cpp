/*
 * Decides one release file's version and refusals by its extension: TypeOf takes the text after
 * the last dot, the installer's VersionKindOf turns it into a kind, and the kind picks the
 * installer's reading rule: the PE version resource, the module's [LangVer] line or a fixed header
 * field.
 */
#include "release_files.h"

#include "install/payload.h"
#include "install/versions.h"
#include "lang/module_reader.h"
#include "pe_image.h"
#include "version_block.h"

#include <string>

namespace kelo::release {
namespace {

std::string_view TypeOf(std::string_view name) {
    const auto dot = name.rfind('.');
    // No dot gives an empty type; "a.b.exe" gives "exe".
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// The locale table is written with "!" in its name, which keeps its version
// out of every comparison.
bool LngCompared(std::string_view name) {
    // ItemTarget maps the name to its install target under a fixed folder, and the installer's
    // rule decides from that target whether the version is compared.
    return install::LngVersionsCompared(install::ItemTarget(std::string(name), "C:\\Kelo\\").target);
}

// Only the three data-bank kinds carry a header field with their version.
std::optional<install::HeaderField> BankField(install::VersionKind kind) {
    switch (kind) {
        case install::VersionKind::Pak: return install::kPakVersionField;
        case install::VersionKind::Cok: return install::kCokVersionField;
        case install::VersionKind::Bank3bs: return install::k3bsVersionField;
        default: return std::nullopt;
    }
}

std::string ExeVersion(std::string_view bytes) {
    if (PeFormatOf(bytes) == PeFormat::NotPe) return {};
    const auto block = VersionResource(bytes);
    // Empty when the file is not PE, has no version resource, or has no FileVersion for its first
    // translation.
    return block ? FileVersionOf(*block) : std::string();
}

}  // namespace

std::string VersionAsInstallerReads(std::string_view name, std::string_view bytes) {
    const auto kind = install::VersionKindOf(TypeOf(name));
    if (kind == install::VersionKind::Exe) {
        const std::string version = ExeVersion(bytes);
        return version.empty() ? "none" : version;
    }
    if (kind == install::VersionKind::Lng) {
        if (!LngCompared(name)) return "not compared";
        const auto number = lang::ParseModuleInteger(install::LangVerLine(bytes));
        return number ? std::to_string(*number) : "unreadable";
    }
    if (const auto field = BankField(kind)) {
        // Compared in 64 bits so offset plus width cannot wrap; width 4 at offset 8 needs at least
        // 12 bytes.
        if (bytes.size() < std::uint64_t{field->offset} + field->width) return "unreadable";
        return std::to_string(install::HeaderNumber(bytes, *field));
    }
    return "not compared";
}

std::vector<std::string> RefusalsOf(std::string_view name, std::string_view bytes, bool versionRequired) {
    std::vector<std::string> refusals;
    if (bytes.empty()) {
        refusals.push_back("the file is empty");
        return refusals;
    }
    const std::string_view type = TypeOf(name);
    const auto kind = install::VersionKindOf(type);
    // Compared case-sensitively; a non-PE image ends the list with its one refusal.
    if (type == "exe" || type == "dll") {
        if (PeFormatOf(bytes) == PeFormat::NotPe) {
            refusals.push_back("not a 32- or 64-bit Windows program (no PE32 or PE32+ image)");
            return refusals;
        }
        if (type == "exe" && versionRequired && ExeVersion(bytes).empty())
            refusals.push_back("no FileVersion in its version resource: the older-file question needs it");
    } else if (const auto field = BankField(kind)) {
        if (bytes.size() < std::uint64_t{field->offset} + field->width)
            refusals.push_back("too short to hold its version (" + std::to_string(field->width) +
                               " byte(s) at offset " + std::to_string(field->offset) +
                               "): the installer cannot read it");
    } else if (kind == install::VersionKind::Lng && LngCompared(name) &&
               !lang::ParseModuleInteger(install::LangVerLine(bytes))) {
        // A module whose version is never compared is not refused for lacking a readable
        // [LangVer].
        refusals.push_back("no [LangVer] number that the installer can read");
    }
    return refusals;
}

}  // namespace kelo::release
