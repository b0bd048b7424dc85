// Prints what the operating system description sees and decides, one
// "name=value" line each, for the os_versions scenario:
//
//   version=6.2.9200 platform=2 record=extended type=1 suite=0x0 arch=9
//   csd=... metrics=0,0,0,0 edition=0x1C
//   ver=<the captured "ver" output, CR and LF written as \r and \n>
//   description=Microsoft Windows ...
//   vista=1 / is64=1 / server=0
#include "platform/random.h"
#include "probes/console_command.h"
#include "probes/os_detection.h"
#include "probes/windows_facts.h"

#include <cstdio>
#include <string>

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    char hex[8];
    for (unsigned char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

const char* RecordName(kelo::probes::VersionRecord r) {
    switch (r) {
    case kelo::probes::VersionRecord::Extended: return "extended";
    case kelo::probes::VersionRecord::Plain: return "plain";
    default: return "none";
    }
}

}  // namespace

int main() {
    using namespace kelo::probes;
    kelo::platform::SeedRandomFromClock();

    WindowsFacts f = CollectWindowsFacts();
    std::printf("version=%u.%u.%u platform=%u record=%s type=%u suite=0x%X arch=%u\n", f.majorVersion,
                f.minorVersion, f.buildNumber & 0xFFFF, f.platformId, RecordName(f.record), f.productType,
                f.suiteMask, f.processorArchitecture);
    std::printf("csd=%s\n", Escaped(f.servicePackText).c_str());
    std::printf("metrics=%d,%d,%d,%d\n", f.tabletPc, f.mediaCenter, f.starter, f.serverR2);
    if (f.editionCode) std::printf("edition=0x%X\n", static_cast<unsigned>(*f.editionCode));
    else std::printf("edition=none\n");
    std::printf("ver=%s\n", Escaped(RunConsoleCommand("ver")).c_str());

    OsFlags flags;
    std::string description = DetectOperatingSystem(flags);
    std::printf("description=%s\n", Escaped(description).c_str());
    std::printf("vista=%d\nis64=%d\nserver=%d\n", flags.isVistaOrLater, flags.is64BitWindows,
                flags.isServerWindows);
    return 0;
}
