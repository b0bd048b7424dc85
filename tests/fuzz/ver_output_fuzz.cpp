// Fuzz target: the output of the command "ver" as the Windows description
// reads it.  The first bytes of the input choose the version record (major,
// minor, product type, architecture); the rest is the captured file's text,
// which becomes lines as the console capture reads them.
#include "fuzz_check.h"
#include "probes/console_capture.h"
#include "probes/windows_description.h"

#include <string>

using namespace kelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    probes::WindowsFacts facts;
    facts.record = (data[0] & 1) ? probes::VersionRecord::Extended : probes::VersionRecord::Plain;
    facts.platformId = probes::kPlatformNt;
    // Mostly 6.2, where "ver" decides; sometimes a major version that no
    // table knows, where only the number form of "ver" is read.
    facts.majorVersion = (data[0] & 2) ? data[1] : 6;
    facts.minorVersion = (data[0] & 2) ? 0 : 2;
    facts.productType = data[2] % 4;
    facts.processorArchitecture = data[3] % 10;
    facts.editionCode = data[1];

    const std::string_view file = fuzz::AsText(data + 4, size - 4);
    const std::string output = probes::CapturedLines(file);
    FUZZ_CHECK(output.ends_with("\r\n"));

    int calls = 0;
    const probes::VerOutput ver = [&] {
        ++calls;
        return output;
    };
    probes::OsFlags flags;
    const std::string text = probes::DescribeWindows(facts, ver, flags);
    FUZZ_CHECK(calls <= 1);
    FUZZ_CHECK(text.starts_with("Microsoft Windows "));
    FUZZ_CHECK(flags.is64BitWindows == (text.find(" 64") != std::string::npos));
    FUZZ_CHECK(flags.isServerWindows == (text.find("Server") != std::string::npos));
    FUZZ_CHECK(flags.isVistaOrLater == (facts.majorVersion == 6 || facts.majorVersion == 10));
    // The raw text too, as a capture that kept no line structure.
    probes::DescribeWindows(facts, [&] { return std::string(file); }, flags);
    return 0;
}
