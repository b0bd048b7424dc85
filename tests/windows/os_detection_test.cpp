#include "probes/os_detection.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace kelo::probes {
namespace {

// The flags against what Windows (or Wine) says directly, not against the
// description's own text.  Each Windows version is checked by the
// os_versions scenario; here, whichever one the test runs on: on NT 6.x the
// 64-bit flag follows the native processor and the server flag the product
// type, and the Vista flag follows the major version everywhere.
TEST(DetectOperatingSystem, FlagsFollowWhatWindowsReports) {
    OsFlags flags;
    const std::string text = DetectOperatingSystem(flags);
    ASSERT_EQ(text.rfind("Microsoft Windows ", 0), 0u) << text;

    OSVERSIONINFOEXA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)));
    SYSTEM_INFO system;
    ::GetNativeSystemInfo(&system);

    EXPECT_EQ(flags.isVistaOrLater, version.dwMajorVersion == 6 || version.dwMajorVersion == 10);
    if (version.dwMajorVersion != 6) GTEST_SKIP() << "the flag rules checked here are NT 6.x's: " << text;
    EXPECT_EQ(flags.is64BitWindows, system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64)
        << text;
    EXPECT_EQ(flags.isServerWindows, version.wProductType != VER_NT_WORKSTATION) << text;
}

}  // namespace
}  // namespace kelo::probes
