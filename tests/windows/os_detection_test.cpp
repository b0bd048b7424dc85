#include "probes/os_detection.h"

#include "probes/windows_description.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace kelo::probes {
namespace {

// What the running Windows (or Wine) says is checked version by version by the
// os_versions scenario; here: the flags follow the text and the rules.
TEST(DetectOperatingSystem, FlagsAgreeWithTheDescription) {
    OsFlags flags;
    std::string text = DetectOperatingSystem(flags);
    ASSERT_EQ(text.rfind("Microsoft Windows ", 0), 0u) << text;

    OsFlags fromText;
    SetFlagsFromDescription(text, fromText);
    EXPECT_EQ(flags.Is64BitWindows, fromText.Is64BitWindows) << text;
    EXPECT_EQ(flags.IsServerWindows, fromText.IsServerWindows) << text;

    OSVERSIONINFOA version = {sizeof version};
    ASSERT_TRUE(::GetVersionExA(&version));
    bool vista = version.dwMajorVersion == 6 || version.dwMajorVersion == 10;
    EXPECT_EQ(flags.IsVistaOrLater, vista);

    // Every NT 6.x gets its architecture named, the native one.
    SYSTEM_INFO info;
    ::GetNativeSystemInfo(&info);
    if (version.dwMajorVersion == 6 && info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64) {
        EXPECT_TRUE(flags.Is64BitWindows) << text;
    }
}

}  // namespace
}  // namespace kelo::probes
