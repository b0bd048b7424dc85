/*
 * Drives DescribeWindows and its helpers with hand-made WindowsFacts, checking both the
 * description text and the three OsFlags it sets. Nt, Nt6 and Win9x fill the facts of an extended
 * version record. Ver supplies a captured output of the console's "ver" command, and NoVer fails
 * the test if that output is ever asked for, so every case also proves whether the console is
 * consulted. CheckCases runs case tables through DescribeWindows. BuildWindowsDescription,
 * JoinDescription, EditionCodeText and SetFlagsFromDescription are checked on their own for the
 * service pack, the edition names and the flags read back from the text.
 */
#include "probes/windows_description.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelo::probes {
namespace {

// Facts of an NT system that gave the extended record.
WindowsFacts Nt(uint32_t major, uint32_t minor, uint8_t type, uint16_t arch, std::string csd = "",
                uint16_t suite = 0) {
    // Product type, suite mask and service pack text belong to the extended record. A plain record
    // is made by overriding record afterwards, as PlainRecordUsesProductOptions does.
    WindowsFacts f;
    f.record = VersionRecord::Extended;
    f.platformId = kPlatformNt;
    f.majorVersion = major;
    f.minorVersion = minor;
    f.productType = type;
    f.processorArchitecture = arch;
    f.servicePackText = std::move(csd);
    f.suiteMask = suite;
    return f;
}

// NT 6.x with an edition code.
WindowsFacts Nt6(uint32_t minor, uint8_t type, uint16_t arch, std::optional<uint32_t> code,
                 std::string csd = "") {
    // A std::nullopt code is the case the tables call "no GetProductInfo", while 0 is a code that
    // a call returned.
    WindowsFacts f = Nt(6, minor, type, arch, std::move(csd));
    f.editionCode = code;
    return f;
}

WindowsFacts Win9x(uint32_t minor, uint32_t build, std::string csd) {
    WindowsFacts f;
    // Major is fixed at 4 and the build is stored whole. Only its low word counts: 0x040A07CE
    // reads as build 1998.
    f.record = VersionRecord::Extended;
    f.platformId = kPlatformWindows9x;
    f.majorVersion = 4;
    f.minorVersion = minor;
    f.buildNumber = build;
    f.servicePackText = std::move(csd);
    return f;
}

// A "ver" that must not be asked: the console must run only where needed.
VerOutput NoVer() {
    // Returning an empty capture after recording the failure lets the description finish, so the
    // case still reports its text.
    return [] {
        ADD_FAILURE() << "\"ver\" was run";
        return std::string();
    };
}

VerOutput Ver(const char* output) {
    // nullptr in a case table maps to "must not run". Otherwise the lambda holds its own copy of
    // the text, so it does not depend on the case's pointer.
    if (!output) return NoVer();
    return [text = std::string(output)] { return text; };
}

// Expected isVistaOrLater, is64BitWindows and isServerWindows. Tables that do not check flags
// leave it {}.
struct Expected {
    bool vista, is64, server;
};

struct Case {
    const char* name;
    WindowsFacts facts;
    const char* ver;  // nullptr: "ver" must not run
    const char* text;
    Expected flags;
};

// Flags are compared only when checkFlags is set, so tables with {} test the text alone. A fresh
// OsFlags per case keeps one case's flags out of the next.
void CheckCases(const std::vector<Case>& cases, bool checkFlags) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsFlags flags;
        EXPECT_EQ(DescribeWindows(c.facts, Ver(c.ver), flags), c.text);
        if (checkFlags) {
            EXPECT_EQ(flags.isVistaOrLater, c.flags.vista);
            EXPECT_EQ(flags.is64BitWindows, c.flags.is64);
            EXPECT_EQ(flags.isServerWindows, c.flags.server);
        }
    }
}

// Captures shaped as the console prints them, with CRLF before and after. When the system reports
// 6.2, the version in the capture decides between 8, 8.1 and 10.
const char kVer81[] = "\r\nMicrosoft Windows [Version 6.3.9600]\r\n";
const char kVer10[] = "\r\nMicrosoft Windows [Version 10.0.19045.3803]\r\n";

TEST(WindowsDescription, KnownSystemsAndTheirFlags) {
    // Storage Server is named only when that bit stands alone. In NtVersionWords, the same bit
    // among others reads Server 2003 Enterprise.
    WindowsFacts storage = Nt(5, 2, kProductServer, kArchitectureX86, "Service Pack 2", kSuiteStorageServer);
    // Major 11 is past every known version, so ver is consulted and its number form gives "11".
    // isVistaOrLater still stays false, as the flags come from the words found.
    WindowsFacts major11 = Nt(11, 0, kProductWorkstation, kArchitectureAmd64);
    // is64BitWindows follows the text, not the architecture. "XP Professional x64" and "10
    // reporting 10.0" run on AMD64 yet get false, because only "64-bit" in the text sets it.
    // isServerWindows likewise follows "Server" in the text.
    CheckCases(
        {
            {"XP Professional SP3", Nt(5, 1, 1, kArchitectureX86, "Service Pack 3"), nullptr,
             "Microsoft Windows XP Professional Service Pack 3", {false, false, false}},
            {"7 Ultimate x64 SP1", Nt6(1, 1, kArchitectureAmd64, 1, "Service Pack 1"), nullptr,
             "Microsoft Windows 7 Ultimate 64-bit Service Pack 1", {true, true, false}},
            {"10 Pro reporting 6.2", Nt6(2, 1, kArchitectureAmd64, 48), kVer10,
             "Microsoft Windows 10 Professional 64-bit", {true, true, false}},
            {"2008 R2 Enterprise SP1", Nt6(1, 3, kArchitectureAmd64, 10, "Service Pack 1"), nullptr,
             "Microsoft Windows Server 2008 R2 Enterprise 64-bit Service Pack 1", {true, true, true}},
            {"XP Professional x64", Nt(5, 2, 1, kArchitectureAmd64, "Service Pack 2"), nullptr,
             "Microsoft Windows XP Professional x64 Service Pack 2", {false, false, false}},
            {"10 reporting 10.0", Nt(10, 0, 1, kArchitectureAmd64), nullptr,
             "Microsoft Windows 10 Unknown Workstation", {true, false, false}},
            {"8 with an unnamed edition", Nt6(2, 1, kArchitectureAmd64, 101),
             "\r\nMicrosoft Windows [Version 6.2.9200]\r\n", "Microsoft Windows 8 Unknown 0x65 64-bit",
             {true, true, false}},
            {"Storage Server 2003", storage, nullptr,
             "Microsoft Windows Storage Server 2003Standard Service Pack 2", {false, false, true}},
            {"98 SE with a padded letter", Win9x(10, 0x040A07CE, " A "), nullptr,
             "Microsoft Windows 98 SE  A ", {false, false, false}},
            {"NT reporting 11", major11, "\r\nMicrosoft Windows [Version 11.0.30000]\r\n",
             "Microsoft Windows 11 Unknown Workstation", {false, false, false}},
            {"Server 2003 x64", Nt(5, 2, 3, kArchitectureAmd64, "Service Pack 2"), nullptr,
             "Microsoft Windows Server 2003 Standard x64 Service Pack 2", {false, false, true}},
            {"Vista 32-bit", Nt6(0, 1, kArchitectureX86, 3, "Service Pack 2"), nullptr,
             "Microsoft Windows Vista Home Premium 32-bit Service Pack 2", {true, false, false}},
        },
        true);
}

TEST(WindowsDescription, NtVersionWords) {
    WindowsFacts r2 = Nt(5, 2, 3, kArchitectureX86, "", kSuiteStorageServer);
    r2.serverR2 = 1;  // R2 is tested before Storage Server
    WindowsFacts storageWithMore = Nt(5, 2, 3, kArchitectureX86, "", kSuiteStorageServer | kSuiteEnterprise);
    // For an unknown major, ver's number form keeps the digits before the first dot. "Version 2.5"
    // gives 2, and product type 3 puts "Server" before it. 5.2 on a workstation still reads Server
    // 2003. Unmatched minors of 5 read "Unknown version", while 6.4 and 10.1 get no version word
    // at all.
    CheckCases(
        {
            {"NT 4", Nt(4, 0, 1, kArchitectureX86), nullptr, "Microsoft Windows NT Workstation", {}},
            {"2000", Nt(5, 0, 1, kArchitectureX86), nullptr, "Microsoft Windows 2000 Professional", {}},
            {"2003 R2", r2, nullptr, "Microsoft Windows Server 2003 R2 Standard", {}},
            {"storage bit among others", storageWithMore, nullptr,
             "Microsoft Windows Server 2003 Enterprise", {}},
            {"5.2 workstation on x86", Nt(5, 2, 1, kArchitectureX86), nullptr,
             "Microsoft Windows Server 2003 Professional", {}},
            {"5.3", Nt(5, 3, 1, kArchitectureX86), nullptr,
             "Microsoft Windows Unknown version Professional", {}},
            {"Server 2008", Nt6(0, 3, kArchitectureAmd64, 7), nullptr,
             "Microsoft Windows Server 2008 Standard Server 64-bit", {}},
            {"8.1 reporting 6.3", Nt6(3, 1, kArchitectureAmd64, 48), nullptr,
             "Microsoft Windows 8.1 Professional 64-bit", {}},
            {"2012 R2 reporting 6.3", Nt6(3, 3, kArchitectureAmd64, 8), nullptr,
             "Microsoft Windows Server 2012 R2 Datacenter 64-bit", {}},
            {"6.4", Nt6(4, 1, kArchitectureAmd64, 48), nullptr,
             "Microsoft Windows Professional 64-bit", {}},
            {"Server 10 reporting 10.0", Nt(10, 0, 3, kArchitectureAmd64), nullptr,
             "Microsoft Windows Server 10 Unknown Server", {}},
            {"10.1", Nt(10, 1, 1, kArchitectureAmd64), nullptr,
             "Microsoft Windows Unknown Workstation", {}},
            {"major 2, number form", Nt(2, 0, 1, kArchitectureX86),
             "Microsoft Windows [Version 2.5]", "Microsoft Windows 2 Unknown Workstation", {}},
            {"major 9, server number form", Nt(9, 0, 3, kArchitectureX86),
             "Microsoft Windows [Version 9.0]", "Microsoft Windows Server 9 Unknown Server", {}},
        },
        false);
}

// Version 6.2 is what Windows 8 and every later version report here.
TEST(WindowsDescription, VerDecidesVersion62) {
    // A reported 6.2 always runs ver.
    const uint16_t x64 = kArchitectureAmd64;
    // 6.2 in the capture wins over 10.0 wherever each stands. "6.3" matches even without the
    // bracketed form, as in the Wine output. Otherwise the piece after "ion" up to its first dot
    // is the version, so "Version 12.1.5" gives 12, and product type 2 or 3 gives "Server 12".
    // Without "ion", the piece starts at index 3, so "Win 7.5" gives " 7" and two spaces. A failed
    // capture, or a dot before or right at the piece, leaves the version empty.
    CheckCases(
        {
            {"8", Nt6(2, 1, x64, 48), "\r\nMicrosoft Windows [Version 6.2.9200]\r\n",
             "Microsoft Windows 8 Professional 64-bit", {}},
            {"2012", Nt6(2, 3, x64, 7), "\r\nMicrosoft Windows [Version 6.2.9200]\r\n",
             "Microsoft Windows Server 2012 Standard Server 64-bit", {}},
            {"8.1", Nt6(2, 1, x64, 48), kVer81, "Microsoft Windows 8.1 Professional 64-bit", {}},
            {"2012 R2", Nt6(2, 3, x64, 7), kVer81, "Microsoft Windows Server 2012 R2 Standard Server 64-bit", {}},
            {"10", Nt6(2, 1, x64, 48), kVer10, "Microsoft Windows 10 Professional 64-bit", {}},
            {"Server 10", Nt6(2, 3, x64, 7), kVer10, "Microsoft Windows Server 10 Standard Server 64-bit", {}},
            {"8.1 as Wine prints it", Nt6(2, 1, x64, 28), "\r\nMicrosoft Windows 6.3.9600\r\n",
             "Microsoft Windows 8.1 Ultimate N 64-bit", {}},
            {"6.2 tested before 10", Nt6(2, 1, x64, 48), "Microsoft Windows [Version 10.0] 6.2",
             "Microsoft Windows 8 Professional 64-bit", {}},
            {"number form", Nt6(2, 1, x64, 48), "\r\nMicrosoft Windows [Version 12.1.5]\r\n",
             "Microsoft Windows 12 Professional 64-bit", {}},
            {"number form on a server", Nt6(2, 2, x64, 7), "\r\nMicrosoft Windows [Version 12.1.5]\r\n",
             "Microsoft Windows Server 12 Standard Server 64-bit", {}},
            {"failed capture", Nt6(2, 1, x64, 48), "\r\n", "Microsoft Windows  Professional 64-bit", {}},
            {"no capture at all", Nt6(2, 1, x64, 48), "", "Microsoft Windows  Professional 64-bit", {}},
            // Without "ion" the piece starts at the fourth character.
            {"no ion", Nt6(2, 1, x64, 48), "Win 7.5", "Microsoft Windows  7 Professional 64-bit", {}},
            {"dot before the piece", Nt6(2, 1, x64, 48), "1.2 Version x",
             "Microsoft Windows  Professional 64-bit", {}},
            {"dot right at the piece", Nt6(2, 1, x64, 48), "Version .5",
             "Microsoft Windows  Professional 64-bit", {}},
        },
        false);
}

TEST(WindowsDescription, EditionsOfNtAndThe5Family) {
    // The pointer to member lets one helper set any int metric (starter, mediaCenter, tabletPc) to
    // 1. nullptr sets none.
    auto xp = [](int WindowsFacts::*metric, uint16_t suite = 0) {
        WindowsFacts f = Nt(5, 1, 1, kArchitectureX86, "", suite);
        if (metric) f.*metric = 1;
        return f;
    };
    WindowsFacts starterAndMedia = xp(&WindowsFacts::starter);
    // Starter and Media Center both set still read Starter, so Starter is tested first.
    starterAndMedia.mediaCenter = 1;
    const uint16_t x86 = kArchitectureX86, ia64 = kArchitectureIa64, x64 = kArchitectureAmd64;
    // XP Home needs the personal bit, and then the embedded bit is ignored. Compute Cluster wins
    // over Datacenter, and Datacenter over Enterprise. Web needs its bit alone. Itanium Datacenter
    // and Enterprise end in "for Itanium-based Systems", and Standard ends in "Itanium-based". x64
    // appends "x64". Any other architecture prints its code in uppercase hex, so 12 gives 0xC.
    // Product types 0 and 4 give plain "Unknown", and type 2 gives "Domain controller" where no
    // server name applies.
    CheckCases(
        {
            {"XP Starter", starterAndMedia, nullptr, "Microsoft Windows XP Starter", {}},
            {"XP Media Center", xp(&WindowsFacts::mediaCenter, kSuitePersonal), nullptr,
             "Microsoft Windows XP Media Center", {}},
            {"XP Tablet PC", xp(&WindowsFacts::tabletPc, kSuitePersonal), nullptr,
             "Microsoft Windows XP Tablet PC", {}},
            {"XP Home", xp(nullptr, kSuitePersonal | kSuiteEmbedded), nullptr, "Microsoft Windows XP Home", {}},
            {"XP Embedded", xp(nullptr, kSuiteEmbedded), nullptr, "Microsoft Windows XP Embedded", {}},
            {"NT 4 Server Enterprise", Nt(4, 0, 3, x86, "", kSuiteEnterprise), nullptr,
             "Microsoft Windows NT Server 4.0 Enterprise", {}},
            {"NT 4 Server", Nt(4, 0, 2, x86), nullptr, "Microsoft Windows NT Server 4.0", {}},
            {"2000 Datacenter", Nt(5, 0, 3, x86, "", kSuiteDatacenter | kSuiteEnterprise), nullptr,
             "Microsoft Windows 2000 Datacenter Server", {}},
            {"2000 Advanced", Nt(5, 0, 2, x86, "", kSuiteEnterprise), nullptr,
             "Microsoft Windows 2000 Advanced Server", {}},
            {"2000 Server", Nt(5, 0, 3, x86), nullptr, "Microsoft Windows 2000 Server", {}},
            {"2003 Compute Cluster", Nt(5, 2, 3, x86, "", kSuiteComputeServer | kSuiteDatacenter), nullptr,
             "Microsoft Windows Server 2003 Compute Cluster", {}},
            {"2003 Datacenter", Nt(5, 2, 3, x86, "", kSuiteDatacenter | kSuiteEnterprise), nullptr,
             "Microsoft Windows Server 2003 Datacenter", {}},
            {"2003 Enterprise", Nt(5, 2, 3, x86, "", kSuiteEnterprise), nullptr,
             "Microsoft Windows Server 2003 Enterprise", {}},
            {"2003 Web", Nt(5, 2, 3, x86, "", kSuiteWebEdition), nullptr, "Microsoft Windows Server 2003 Web", {}},
            {"2003 Web bit among others", Nt(5, 2, 3, x86, "", kSuiteWebEdition | 0x0010), nullptr,
             "Microsoft Windows Server 2003 Standard", {}},
            {"2003 Itanium Datacenter", Nt(5, 2, 3, ia64, "", kSuiteDatacenter), nullptr,
             "Microsoft Windows Server 2003 Datacenter for Itanium-based Systems", {}},
            {"2003 Itanium Enterprise", Nt(5, 2, 3, ia64, "", kSuiteEnterprise), nullptr,
             "Microsoft Windows Server 2003 Enterprise for Itanium-based Systems", {}},
            {"2003 Itanium", Nt(5, 2, 3, ia64), nullptr, "Microsoft Windows Server 2003 Standard Itanium-based", {}},
            {"2003 x64 Datacenter", Nt(5, 2, 3, x64, "", kSuiteDatacenter), nullptr,
             "Microsoft Windows Server 2003 Datacenter x64", {}},
            {"2003 x64 Enterprise", Nt(5, 2, 2, x64, "", kSuiteEnterprise), nullptr,
             "Microsoft Windows Server 2003 Enterprise x64", {}},
            {"2003 on ARM", Nt(5, 2, 3, 5), nullptr, "Microsoft Windows Server 2003 Unknown on Architecture 0x5", {}},
            {"2003 on ARM64", Nt(5, 2, 3, 12), nullptr,
             "Microsoft Windows Server 2003 Unknown on Architecture 0xC", {}},
            {"5.1 server", Nt(5, 1, 3, x86), nullptr, "Microsoft Windows XP Unknown Server", {}},
            {"5.3 domain controller", Nt(5, 3, 2, x86), nullptr,
             "Microsoft Windows Unknown version Unknown Domain controller", {}},
            {"product type 0", Nt(5, 1, 0, x86), nullptr, "Microsoft Windows XP Unknown", {}},
            {"product type 4", Nt(5, 1, 4, x86), nullptr, "Microsoft Windows XP Unknown", {}},
            {"NT 3 workstation", Nt(3, 51, 1, x86), nullptr, "Microsoft Windows NT Unknown Workstation", {}},
        },
        false);
}

// An edition code of std::nullopt gives plain "Unknown", but any returned code, 0 included, goes
// through the table. Itanium gets no bitness suffix, and "Server" in the version word sets
// isServerWindows.
TEST(WindowsDescription, Version6EditionAndArchitecture) {
    CheckCases(
        {
            {"no GetProductInfo", Nt6(1, 1, kArchitectureAmd64, std::nullopt), nullptr,
             "Microsoft Windows 7 Unknown 64-bit", {true, true, false}},
            {"code 0 from a successful call", Nt6(1, 1, kArchitectureX86, 0), nullptr,
             "Microsoft Windows 7 Unknown 0x0 32-bit", {true, false, false}},
            {"Itanium: no suffix", Nt6(0, 3, kArchitectureIa64, 15), nullptr,
             "Microsoft Windows Server 2008 Enterprise for Itanium-based Systems", {true, false, true}},
            {"unlicensed", Nt6(1, 1, kArchitectureAmd64, kProductUnlicensed), nullptr,
             "Microsoft Windows 7 UNLICENSED 64-bit", {true, true, false}},
        },
        true);
}

// Codes 10 and 4 share the name "Enterprise". The named ranges are 1 to 32, 47 to 49 and 66 to 71,
// plus the licensing code.
TEST(WindowsDescription, EditionCodeTable) {
    const std::pair<uint32_t, const char*> named[] = {
        {1, "Ultimate"}, {2, "Home Basic"}, {3, "Home Premium"}, {4, "Enterprise"}, {5, "Home Basic N"},
        {6, "Business"}, {7, "Standard Server"}, {8, "Datacenter"}, {9, "Small Business Server"},
        {10, "Enterprise"}, {11, "Starter"}, {12, "Datacenter (core installation)"},
        {13, "Standard Server (core installation)"}, {14, "Enterprise (core installation)"},
        {15, "Enterprise for Itanium-based Systems"}, {16, "Business N"}, {17, "Web"}, {18, "Cluster"},
        {19, "Home"}, {20, "Storage Server Express"}, {21, "Storage Server Standard"},
        {22, "Storage Server Workgroup"}, {23, "Storage Server Enterprise"}, {24, "for Small Business"},
        {25, "Small Business Server Premium"}, {26, "Home Premium N"}, {27, "Enterprise N"},
        {28, "Ultimate N"}, {29, "Web (core installation)"},
        {30, "Essential Business Server Management Server"}, {31, "Essential Business Server Security Server"},
        {32, "Essential Business Server Messaging Server"}, {47, "Starter N"}, {48, "Professional"},
        {49, "Professional N"}, {66, "Starter E"}, {67, "Home Basic E"}, {68, "Home Premium E"},
        {69, "Professional E"}, {70, "Enterprise E"}, {71, "Ultimate E"}, {0xABCDABCD, "UNLICENSED"},
        // unnamed codes
        {0, "Unknown 0x0"}, {33, "Unknown 0x21"}, {46, "Unknown 0x2E"}, {50, "Unknown 0x32"},
        {65, "Unknown 0x41"}, {72, "Unknown 0x48"}, {0xABCDABCE, "Unknown 0xABCDABCE"},
        {0xFFFFFFFF, "Unknown 0xFFFFFFFF"},
    };
    // Unnamed codes print in uppercase hex without leading zeros, so 33 gives 0x21 and 0 gives
    // 0x0.
    for (const auto& [code, text] : named) EXPECT_EQ(EditionCodeText(code), text) << code;
}

// NT 4 before Service Pack 6 gives only the plain record; the registry's
// product type names the edition, and the product type reads as 0.
TEST(WindowsDescription, PlainRecordUsesProductOptions) {
    auto plain = [](uint32_t major, std::optional<std::string> type) {
        // Product type 0 here stands for what the plain record lacks.
        WindowsFacts f = Nt(major, 0, 0, kArchitectureX86, "Service Pack 5");
        f.record = VersionRecord::Plain;
        f.productOptionsType = std::move(type);
        f.suiteMask = kSuiteDatacenter;  // ignored: the plain record has none
        return f;
    };
    // The registry text matches in any letter case. WinNT reads Workstation, LanmanNT reads Server
    // and ServerNT reads Advanced Server. Other text gives Unknown, and no value leaves the
    // edition empty, hence two spaces. In the plain 6.1 case the edition code is ignored, and the
    // text "Server 2008 R2 Workstation" sets isServerWindows.
    CheckCases(
        {
            {"WinNT", plain(4, "WinNT"), nullptr, "Microsoft Windows NT Workstation Service Pack 5",
             {false, false, false}},
            {"LanmanNT", plain(4, "lanmannt"), nullptr, "Microsoft Windows NT Server Service Pack 5",
             {false, false, true}},
            {"ServerNT", plain(4, "SERVERNT"), nullptr, "Microsoft Windows NT Advanced Server Service Pack 5",
             {false, false, true}},
            {"other text", plain(4, "WINNT4"), nullptr, "Microsoft Windows NT Unknown Service Pack 5", {}},
            {"empty text", plain(4, ""), nullptr, "Microsoft Windows NT Unknown Service Pack 5", {}},
            {"no value", plain(4, std::nullopt), nullptr, "Microsoft Windows NT  Service Pack 5", {}},
            // A plain record makes even a 6.x product edition come from the registry.
            {"plain 6.1", [&] { auto f = plain(6, "WinNT"); f.minorVersion = 1; f.editionCode = 1; return f; }(),
             nullptr, "Microsoft Windows Server 2008 R2 Workstation Service Pack 5", {true, false, true}},
        },
        true);
}

TEST(WindowsDescription, ServicePack6aNeedsTheHotfixKey) {
    struct {
        uint32_t major;
        const char* csd;
        bool hotfix;
        const char* servicePack;
    } cases[] = {
        {4, "Service Pack 6", true, "Service Pack 6a"},
        {4, "Service Pack 6", false, "Service Pack 6"},
        {4, "Service Pack 6 ", true, "Service Pack 6 "},
        {4, "Service Pack 5", true, "Service Pack 5"},
        {5, "Service Pack 6", true, "Service Pack 6"},
    };
    // Only NT 4 whose text is exactly "Service Pack 6", with the hotfix flag set, gains the "a". A
    // trailing space, another pack or major 5 leaves the text as given.
    for (const auto& c : cases) {
        WindowsFacts f = Nt(c.major, 0, 1, kArchitectureX86, c.csd);
        f.hasQ246009Hotfix = c.hotfix;
        WindowsDescription d;
        OsFlags flags;
        // servicePack is filled apart from the description, so the pack is compared on its own.
        ASSERT_TRUE(BuildWindowsDescription(f, NoVer(), d, flags));
        EXPECT_EQ(d.servicePack, c.servicePack) << c.major << " " << c.csd << " " << c.hotfix;
    }
}

TEST(WindowsDescription, Windows9xVersionWords) {
    struct {
        uint32_t minor;
        uint32_t build;
        const char* csd;
        const char* word;
    } cases[] = {
        {0, 950, "", "95"},
        {0, 1080, " A", "95 OSR 1"},
        {0, 1080, " W", "95 OSR 1"},
        {0, 1080, " B", "95"},
        {0, 1080, "A", "95"},  // the second character decides
        {0, 1111, " B", "95 OSR 2.0"},
        {0, 0x04000457, "", "95 OSR 2.0"},  // the high word holds the version
        {0, 1212, "", "95 OSR 2.1"},
        {3, 1213, "", "95 OSR 2.1"},
        {3, 1214, " C", "95 OSR 2.5"},
        {0, 1214, " B", "95 OSR 2.1"},
        {0, 1214, " c", "95 OSR 2.1"},
        {0, 1081, " A", "95 OSR 2.x"},
        {10, 1998, "", "98"},
        {10, 1998, " A", "98 SE"},
        {10, 1998, " B", "98 SE"},
        {10, 1998, " C", "98"},
        {10, 2222, "", "98 SE"},
        {90, 3000, " ", "Millennium"},
        {20, 1000, "", "Unknown 9x"},
        {1, 1000, "", "Unknown 9x"},
    };
    // 4.0 build 1080 reads OSR 1 only with " A" or " W" as the first two characters. Build 1214 on
    // 4.3 reads OSR 2.5 with " C", but lowercase " c" gives only 2.1. 4.10 build 1998 reads SE
    // with " A" or " B", and build 2222 reads SE with no letter. 4.90 is Millennium.
    for (const auto& c : cases) {
        WindowsFacts f = Win9x(c.minor, c.build, c.csd);
        WindowsDescription d;
        OsFlags flags;
        ASSERT_TRUE(BuildWindowsDescription(f, NoVer(), d, flags));
        EXPECT_EQ(d.description, std::string("Microsoft Windows ") + c.word)
            << "4." << c.minor << " build " << c.build << " \"" << c.csd << "\"";
        // The 9x service pack text is passed through unchanged, spaces included.
        EXPECT_EQ(d.servicePack, c.csd);
        EXPECT_FALSE(flags.isVistaOrLater);
    }
    WindowsFacts fiveOn9x = Win9x(0, 1000, "");
    // A 9x platform reporting major 5 matches no 9x word.
    fiveOn9x.majorVersion = 5;
    WindowsDescription d;
    OsFlags flags;
    ASSERT_TRUE(BuildWindowsDescription(fiveOn9x, NoVer(), d, flags));
    EXPECT_EQ(d.description, "Microsoft Windows Unknown 9x");
}

TEST(WindowsDescription, NoUsableRecordGivesUnknownAndKeepsTheTextFlags) {
    WindowsFacts none;
    WindowsFacts win32s = Nt(3, 10, 1, kArchitectureX86);
    win32s.platformId = 0;
    WindowsFacts ce = Nt6(1, 1, kArchitectureX86, 1);
    ce.platformId = 3;
    // No record, platform 0 and platform 3 all give "unknown". isVistaOrLater is cleared, while
    // the text flags keep their earlier values instead of being read from "unknown".
    for (const WindowsFacts& f : {none, win32s, ce}) {
        OsFlags flags{true, true, true};
        EXPECT_EQ(DescribeWindows(f, NoVer(), flags), "unknown");
        EXPECT_FALSE(flags.isVistaOrLater);
        EXPECT_TRUE(flags.is64BitWindows);
        EXPECT_TRUE(flags.isServerWindows);
    }
}

TEST(WindowsDescription, JoiningSkipsABlankServicePack) {
    struct {
        const char* servicePack;
        const char* joined;
    } cases[] = {
        {"", "Microsoft Windows 7"},
        {"   ", "Microsoft Windows 7"},
        {"\t", "Microsoft Windows 7"},
        {"Service Pack 1", "Microsoft Windows 7 Service Pack 1"},
        {" A ", "Microsoft Windows 7  A "},
    };
    // Blank means only spaces or tabs. Any other pack is joined after one space and kept whole, so
    // " A " yields two spaces.
    for (const auto& c : cases)
        EXPECT_EQ(JoinDescription({"Microsoft Windows 7", c.servicePack}), c.joined) << '"' << c.servicePack << '"';
}

TEST(WindowsDescription, TextFlagsAreCaseSensitiveSubstrings) {
    struct {
        const char* text;
        bool is64, server;
    } cases[] = {
        {"Microsoft Windows 7 Ultimate 64-bit", true, false},
        {"Microsoft Windows XP Professional x64", false, false},
        {"Microsoft Windows Server 2003 Standard x64", false, true},
        {"Microsoft Windows 7 server", false, false},
        {"Microsoft Windows Small Business Server 64-bit", true, true},
        {"unknown", false, false},
    };
    for (const auto& c : cases) {
        // Each flag starts at the opposite of its expected value, so the call must both set and
        // clear it.
        OsFlags flags{false, !c.is64, !c.server};
        // The match is case-sensitive: "x64" and lowercase "server" set nothing, while "Small
        // Business Server 64-bit" sets both flags.
        SetFlagsFromDescription(c.text, flags);
        EXPECT_EQ(flags.is64BitWindows, c.is64) << c.text;
        EXPECT_EQ(flags.isServerWindows, c.server) << c.text;
    }
}

}  // namespace
}  // namespace kelo::probes
