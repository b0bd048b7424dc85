/*
 * Turns WindowsFacts into one line such as "Microsoft Windows 7 Professional 64-bit Service Pack
 * 1". BuildWindowsDescription chooses the 9x or NT path by platform id and appends a version word,
 * plus an edition on NT. The service-pack text is kept separate until JoinDescription adds it. The
 * "ver" callback is invoked only inside NtVersionWord, in a single branch, so the command runs at
 * most once per description. The two text flags are read from the finished line.
 */
#include "probes/windows_description.h"

#include <charconv>
#include <string_view>

namespace kelo::probes {
namespace {

struct EditionName {
    uint32_t code;
    const char* text;
};

// GetProductInfo's edition codes as Vista and 7 name them.
constexpr EditionName kEditionNames[] = {
    {1, "Ultimate"},
    {2, "Home Basic"},
    {3, "Home Premium"},
    {4, "Enterprise"},
    {5, "Home Basic N"},
    {6, "Business"},
    {7, "Standard Server"},
    {8, "Datacenter"},
    {9, "Small Business Server"},
    {10, "Enterprise"},
    {11, "Starter"},
    {12, "Datacenter (core installation)"},
    {13, "Standard Server (core installation)"},
    {14, "Enterprise (core installation)"},
    {15, "Enterprise for Itanium-based Systems"},
    {16, "Business N"},
    {17, "Web"},
    {18, "Cluster"},
    {19, "Home"},
    {20, "Storage Server Express"},
    {21, "Storage Server Standard"},
    {22, "Storage Server Workgroup"},
    {23, "Storage Server Enterprise"},
    {24, "for Small Business"},
    {25, "Small Business Server Premium"},
    {26, "Home Premium N"},
    {27, "Enterprise N"},
    {28, "Ultimate N"},
    {29, "Web (core installation)"},
    {30, "Essential Business Server Management Server"},
    {31, "Essential Business Server Security Server"},
    {32, "Essential Business Server Messaging Server"},
    {47, "Starter N"},
    {48, "Professional"},
    {49, "Professional N"},
    {66, "Starter E"},
    {67, "Home Basic E"},
    {68, "Home Premium E"},
    {69, "Professional E"},
    {70, "Enterprise E"},
    {71, "Ultimate E"},
    {kProductUnlicensed, "UNLICENSED"},
};

// "0x" and the number in upper-case hexadecimal without leading zeros.
std::string Hex(uint32_t n) {
    // A uint32_t needs at most eight hex digits, so to_chars always fits. For example, 255 gives
    // "0xFF" and 0 gives "0x0".
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, n, 16).ptr;
    std::string text = "0x";
    for (const char* d = digits; d != end; ++d)
        text += (*d >= 'a' && *d <= 'f') ? static_cast<char>(*d - 'a' + 'A') : *d;
    return text;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The character at 0-based index i, or NUL past the end.
char CharAt(const std::string& text, size_t i) { return i < text.size() ? text[i] : '\0'; }

// "a / b" of the version-word table: a for workstations, b for any other
// product type (a plain record's type reads as 0, so it gets b).
const char* ByType(const WindowsFacts& f, const char* workstation, const char* other) {
    return f.productType == kProductWorkstation ? workstation : other;
}

// The major version as "ver" prints it, when nothing else can say: "Server "
// for non-workstations, then the text that starts one character after the
// first "ion" ends (after the blank of "Version ") and runs up to the first
// ".", then a blank.  Without an "ion" the piece starts at the fourth
// character; a "." at or before the start gives an empty piece.
std::string VerNumberForm(const WindowsFacts& f, const std::string& output) {
    std::string word = f.productType == kProductWorkstation ? "" : "Server ";
    // 1-based positions, 0 for "not found", as the rule counts them
    size_t ion = output.find("ion");
    size_t dot = output.find('.');
    // For example, "Version 7.1" has "ion" at index 4, so p = 4 + 1 + 4 = 9 and the dot gives d =
    // 10. That takes substr(8, 1) = "7", and a workstation gets "7 ".
    size_t p = (ion == std::string::npos ? 0 : ion + 1) + 4;
    size_t d = dot == std::string::npos ? 0 : dot + 1;
    // Only d > p gives a non-empty piece. With empty output both searches fail (p = 4, d = 0), so
    // a workstation gets " " and others get "Server  ".
    if (d > p) word += output.substr(p - 1, d - p);
    return word + " ";
}

// Windows 8 and later all report 6.2 to this program: "ver" tells them apart.
std::string VerVersionWord(const WindowsFacts& f, const std::string& output) {
    // The first of the three substrings found decides, checked in this order. Each may appear
    // anywhere in the output. When none is found, the word is parsed from the text.
    if (Contains(output, " 6.2")) return ByType(f, "8 ", "Server 2012 ");
    if (Contains(output, " 6.3")) return ByType(f, "8.1 ", "Server 2012 R2 ");
    if (Contains(output, " 10")) return ByType(f, "10 ", "Server 10 ");
    return VerNumberForm(f, output);
}

std::string NtVersionWord(const WindowsFacts& f, const VerOutput& ver) {
    const uint32_t minor = f.minorVersion;
    switch (f.majorVersion) {
    case 3:
    case 4:
        return "NT ";
    case 5:
        if (minor == 0) return "2000 ";
        if (minor == 1) return "XP ";
        if (minor == 2) {
            // The R2 metric wins over the suite mask. The storage check then needs the mask to be
            // exactly that bit, so a mask with more bits set skips it.
            if (f.serverR2 != 0) return "Server 2003 R2 ";
            if (f.suiteMask == kSuiteStorageServer) return "Storage Server 2003";
            // A 5.2 workstation on amd64 is named XP, not Server 2003.
            if (f.productType == kProductWorkstation && f.processorArchitecture == kArchitectureAmd64)
                return "XP ";
            return "Server 2003 ";
        }
        return "Unknown version ";
    case 6:
        if (minor == 0) return ByType(f, "Vista ", "Server 2008 ");
        if (minor == 1) return ByType(f, "7 ", "Server 2008 R2 ");
        // The callback is called here and in the default branch only. A missing callback gives
        // empty output, which VerVersionWord passes to VerNumberForm.
        if (minor == 2) return VerVersionWord(f, ver ? ver() : std::string());
        if (minor == 3) return ByType(f, "8.1 ", "Server 2012 R2 ");
        // Minor versions above 3 get no version word. For major 10, any minor other than 0 also
        // gets none.
        return "";
    case 10:
        if (minor == 0) return ByType(f, "10 ", "Server 10 ");
        return "";
    default:
        return VerNumberForm(f, ver ? ver() : std::string());
    }
}

// Edition of NT 4 and the 5.x family (and of anything but 6.x that gave the
// extended record), by product type, suite mask, metrics and architecture.
std::string NtEditionByProductType(const WindowsFacts& f) {
    const uint32_t major = f.majorVersion;
    const uint32_t minor = f.minorVersion;
    const uint16_t suite = f.suiteMask;
    const uint16_t arch = f.processorArchitecture;

    if (f.productType == kProductWorkstation) {
        if (major == 4) return "Workstation";
        if (major == 5) {
            // For 5.2 the architecture is checked before the metrics. Among the metrics, Starter
            // beats Media Center, which beats Tablet PC, and all of them beat the suite bits.
            if (minor == 2 && arch == kArchitectureAmd64) return "Professional x64";
            if (f.starter != 0) return "Starter";
            if (f.mediaCenter != 0) return "Media Center";
            if (f.tabletPc != 0) return "Tablet PC";
            if (suite & kSuitePersonal) return "Home";
            if (suite & kSuiteEmbedded) return "Embedded";
            return "Professional";
        }
        return "Unknown Workstation";
    }
    // Any product type other than 1, 2 or 3, including the 0 of a plain record, stops here.
    if (f.productType != kProductServer && f.productType != kProductDomainController) return "Unknown";

    if (major == 4) return (suite & kSuiteEnterprise) ? "Server 4.0 Enterprise" : "Server 4.0";
    if (major == 5 && minor == 0) {
        if (suite & kSuiteDatacenter) return "Datacenter Server";
        if (suite & kSuiteEnterprise) return "Advanced Server";
        return "Server";
    }
    if (major == 5 && minor == 2) {
        switch (arch) {
        case kArchitectureX86:
            if (suite & kSuiteComputeServer) return "Compute Cluster";
            if (suite & kSuiteDatacenter) return "Datacenter";
            if (suite & kSuiteEnterprise) return "Enterprise";
            // Web is matched against the whole mask, so any other bit set alongside it gives
            // "Standard".
            if (suite == kSuiteWebEdition) return "Web";
            return "Standard";
        case kArchitectureIa64:
            if (suite & kSuiteDatacenter) return "Datacenter for Itanium-based Systems";
            if (suite & kSuiteEnterprise) return "Enterprise for Itanium-based Systems";
            return "Standard Itanium-based";
        case kArchitectureAmd64:
            if (suite & kSuiteDatacenter) return "Datacenter x64";
            if (suite & kSuiteEnterprise) return "Enterprise x64";
            return "Standard x64";
        default:
            // For example, architecture 5 gives "Unknown on Architecture 0x5".
            return "Unknown on Architecture " + Hex(arch);
        }
    }
    // Servers of 5.1 and of major versions other than 4 and 5 end here, as do 5.x minors without
    // their own case.
    return f.productType == kProductServer ? "Unknown Server" : "Unknown Domain controller";
}

// Edition of NT 4 before Service Pack 6, which gives only the plain record:
// the product type that the registry keeps.
std::string NtEditionFromProductOptions(const WindowsFacts& f) {
    if (!f.productOptionsType) return "";
    std::string type = *f.productOptionsType;
    // Only a to z are raised, so "WinNT" matches like "WINNT". Any extra character, such as
    // trailing blanks, gives "Unknown".
    for (char& c : type)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (type == "WINNT") return "Workstation";
    if (type == "LANMANNT") return "Server";
    if (type == "SERVERNT") return "Advanced Server";
    return "Unknown";
}

std::string NtEdition(const WindowsFacts& f) {
    // A plain record always takes the registry path, whatever the major version. Without that
    // registry value the edition is empty.
    if (f.record == VersionRecord::Plain) return NtEditionFromProductOptions(f);
    if (f.majorVersion != 6) return NtEditionByProductType(f);

    // A missing edition code gives "Unknown". Architectures other than amd64 and x86 get no
    // bitness suffix, and code 48 on amd64 gives "Professional 64-bit".
    std::string edition = f.editionCode ? EditionCodeText(*f.editionCode) : "Unknown";
    if (f.processorArchitecture == kArchitectureAmd64) edition += " 64-bit";
    if (f.processorArchitecture == kArchitectureX86) edition += " 32-bit";
    return edition;
}

std::string NtServicePack(const WindowsFacts& f) {
    // Only the exact text "Service Pack 6" together with the hotfix key becomes "6a"; other texts
    // are returned unchanged.
    if (f.majorVersion == 4 && f.servicePackText == "Service Pack 6" && f.hasQ246009Hotfix)
        return "Service Pack 6a";
    return f.servicePackText;
}

std::string Windows9xVersionWord(const WindowsFacts& f) {
    // For example, 0x04000457 masks to 1111 and so gives "95 OSR 2.0".
    const uint32_t build = f.buildNumber & 0xFFFF;  // the high word holds the version
    // This is the CSD text's second character, so " C" gives 'C'. Text shorter than two characters
    // gives NUL, which matches none of the letters.
    const char letter = CharAt(f.servicePackText, 1);
    if (f.majorVersion == 4 && (f.minorVersion == 0 || f.minorVersion == 3)) {
        if (build == 1111) return "95 OSR 2.0";
        if (build == 1212 || build == 1213) return "95 OSR 2.1";
        if (build == 1214) return letter == 'C' ? "95 OSR 2.5" : "95 OSR 2.1";
        // Builds above 1080 that are not named above fall into this catch-all.
        if (build > 1080) return "95 OSR 2.x";
        if (letter == 'A' || letter == 'W') return "95 OSR 1";
        return "95";
    }
    if (f.majorVersion == 4 && f.minorVersion == 10) {
        // Second edition is recognised either by build 2222 or by the letter 'A' or 'B', whatever
        // the build.
        bool secondEdition = build == 2222 || letter == 'A' || letter == 'B';
        return secondEdition ? "98 SE" : "98";
    }
    if (f.majorVersion == 4 && f.minorVersion == 90) return "Millennium";
    return "Unknown 9x";
}

// Empty text counts as blank, so a missing service pack adds nothing to the description.
bool IsBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
    return true;
}

}  // namespace

std::string EditionCodeText(uint32_t code) {
    // A linear scan where the first equal code wins. For example, 48 gives "Professional" and 33
    // gives "Unknown 0x21".
    for (const EditionName& e : kEditionNames)
        if (e.code == code) return e.text;
    return "Unknown " + Hex(code);
}

bool BuildWindowsDescription(const WindowsFacts& facts, const VerOutput& ver,
                             WindowsDescription& out, OsFlags& flags) {
    // Cleared before any return, so every false result and the 9x path leave isVistaOrLater false.
    flags.isVistaOrLater = false;
    if (facts.record == VersionRecord::None) return false;

    out.description = "Microsoft Windows ";
    if (facts.platformId == kPlatformWindows9x) {
        out.description += Windows9xVersionWord(facts);
        out.servicePack = facts.servicePackText;
        return true;
    }
    // Platform ids other than 1 and 2 fail here after "Microsoft Windows " was already written.
    // DescribeWindows then discards that partial text.
    if (facts.platformId != kPlatformNt) return false;

    // Only majors 6 and 10 set the flag, so an unknown major such as 11 leaves it false.
    flags.isVistaOrLater = facts.majorVersion == 6 || facts.majorVersion == 10;
    out.description += NtVersionWord(facts, ver);
    out.description += NtEdition(facts);
    out.servicePack = NtServicePack(facts);
    return true;
}

std::string JoinDescription(const WindowsDescription& d) {
    // The blank joins the two parts only when the service-pack text has a non-blank character.
    return IsBlank(d.servicePack) ? d.description : d.description + " " + d.servicePack;
}

void SetFlagsFromDescription(const std::string& text, OsFlags& flags) {
    // Both searches run over the whole joined text, service-pack part included, and match anywhere
    // in it. For example, "... Professional 64-bit" sets is64BitWindows.
    flags.is64BitWindows = Contains(text, " 64");
    flags.isServerWindows = Contains(text, "Server");
}

std::string DescribeWindows(const WindowsFacts& facts, const VerOutput& ver, OsFlags& flags) {
    WindowsDescription d;
    // On failure this returns before SetFlagsFromDescription, so is64BitWindows and
    // isServerWindows keep the caller's values.
    if (!BuildWindowsDescription(facts, ver, d, flags)) return "unknown";
    std::string text = JoinDescription(d);
    SetFlagsFromDescription(text, flags);
    return text;
}

}  // namespace kelo::probes
