// The one-line English description of the running Windows version, built from
// the facts that Windows gives (pure: no Windows headers, no system calls).
//
// WindowsFacts is what the Windows side collects once at start-up: the version
// record, the native processor architecture, four system metrics, the edition
// code, the ProductOptions product type and the NT 4 hotfix key.  The output
// of the command "ver" is not a fact collected in advance: it is asked for
// through a callback, and only where the description needs it (version 6.2,
// which Windows 8.1 and later report to a program that names no supported
// versions in its manifest, and unknown major versions).
//
//   BuildWindowsDescription  the description and the service-pack text, and
//                            isVistaOrLater; false when there is no usable
//                            version record (the texts are then not used)
//   JoinDescription          description + " " + service pack, when there is one
//   SetFlagsFromDescription  is64BitWindows and isServerWindows from the text
//   DescribeWindows          the three steps together: the joined text, or
//                            "unknown" with the two text flags left as they were
#pragma once

#include "probes/os_detection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelo::probes {

// Which version record GetVersionExA gave: the extended one (with suite mask
// and product type), only the plain one, or neither.
enum class VersionRecord { None, Plain, Extended };

inline constexpr uint32_t kPlatformWindows9x = 1;
inline constexpr uint32_t kPlatformNt = 2;

inline constexpr uint8_t kProductWorkstation = 1;
inline constexpr uint8_t kProductDomainController = 2;
inline constexpr uint8_t kProductServer = 3;

inline constexpr uint16_t kArchitectureX86 = 0;
inline constexpr uint16_t kArchitectureIa64 = 6;
inline constexpr uint16_t kArchitectureAmd64 = 9;

inline constexpr uint16_t kSuiteEnterprise = 0x0002;
inline constexpr uint16_t kSuiteEmbedded = 0x0040;
inline constexpr uint16_t kSuiteDatacenter = 0x0080;
inline constexpr uint16_t kSuitePersonal = 0x0200;
inline constexpr uint16_t kSuiteWebEdition = 0x0400;       // compared with the whole mask
inline constexpr uint16_t kSuiteStorageServer = 0x2000;    // compared with the whole mask
inline constexpr uint16_t kSuiteComputeServer = 0x4000;

inline constexpr uint32_t kProductUnlicensed = 0xABCDABCD;

struct WindowsFacts {
    VersionRecord record = VersionRecord::None;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;  // the whole field; only its low 16 bits are the build
    uint32_t platformId = 0;
    std::string servicePackText;  // the CSD text
    uint16_t suiteMask = 0;       // 0 with only the plain record
    uint8_t productType = 0;      // 0 with only the plain record

    uint16_t processorArchitecture = kArchitectureX86;  // native when Windows can say

    // GetSystemMetrics 86 to 89.
    int tabletPc = 0;
    int mediaCenter = 0;
    int starter = 0;
    int serverR2 = 0;

    // GetProductInfo(6, 0, 0, 0): the edition code; empty when kernel32 has no
    // such function or the call fails.
    std::optional<uint32_t> editionCode;
    // "ProductType" of HKLM\SYSTEM\CurrentControlSet\Control\ProductOptions as
    // read into a 256-byte buffer; empty when the key or the value is missing,
    // the read fails or the value is not a REG_SZ.
    std::optional<std::string> productOptionsType;
    // Whether HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Hotfix\Q246009
    // can be opened for reading (the NT 4 "Service Pack 6a" fix).
    bool hasQ246009Hotfix = false;
};

// Runs "ver" and returns its captured output.
using VerOutput = std::function<std::string()>;

struct WindowsDescription {
    std::string description;  // "Microsoft Windows " + version word + edition + architecture
    std::string servicePack;
};

// Fills out and sets flags.isVistaOrLater (cleared first); the other flags are
// left alone.  False when there is no version record or the platform is
// neither Windows 9x nor NT.
bool BuildWindowsDescription(const WindowsFacts& facts, const VerOutput& ver,
                             WindowsDescription& out, OsFlags& flags);

// description, then " " and the service-pack text unless that text is blank.
std::string JoinDescription(const WindowsDescription& d);

// is64BitWindows: text contains " 64"; isServerWindows: text contains "Server".
void SetFlagsFromDescription(const std::string& text, OsFlags& flags);

// The whole description: the joined text and all three flags, or "unknown"
// with isVistaOrLater cleared and the two other flags untouched.
std::string DescribeWindows(const WindowsFacts& facts, const VerOutput& ver, OsFlags& flags);

// The text for a GetProductInfo edition code ("Unknown 0x%X" for codes the
// table does not name).
std::string EditionCodeText(uint32_t code);

}  // namespace kelo::probes
