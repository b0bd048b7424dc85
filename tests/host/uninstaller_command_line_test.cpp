/*
 * Checks how the uninstaller reads its arguments into a mode, and how it builds the command line
 * for its temporary copy. ParseArguments gives Ask for no arguments. It gives Silent for the one
 * keyword in any letter case, and Finish only for a lowercase /finish with a decimal handle and an
 * absolute path. Anything else is Usage. FinishCommandLine writes the form that the Finish parse
 * reads back.
 */
#include "uninstaller/command_line.h"

#include <gtest/gtest.h>

namespace kelo::uninstaller {
namespace {

TEST(UninstallerArguments, TellTheMode) {
    struct Case {
        std::vector<std::wstring> arguments;
        Mode mode;
    };
    // A handle is accepted only as plain decimal above zero that fits 32 bits, so a sign, hex or
    // 4294967296 gives Usage. A path with a drive but no backslash is relative to that drive's
    // current folder.
    const Case cases[] = {
        {{}, Mode::Ask},
        {{L"silentcurdir"}, Mode::Silent},
        {{L"SilentCurDir"}, Mode::Silent},
        {{L"silentcurdir", L"x"}, Mode::Usage},  // nothing may be half understood
        {{L"silentcurdi"}, Mode::Usage},
        {{L"silentcurdirs"}, Mode::Usage},
        {{L""}, Mode::Usage},
        {{L"/?"}, Mode::Usage},
        {{L"/S"}, Mode::Usage},
        {{L"/finish", L"412", L"C:\\Program Files\\Kelo\\uninstall.exe"}, Mode::Finish},
        {{L"/finish", L"412", L"\\\\server\\share\\Kelo\\uninstall.exe"}, Mode::Finish},
        {{L"/FINISH", L"412", L"C:\\Kelo\\uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"0", L"C:\\Kelo\\uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"-4", L"C:\\Kelo\\uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"0x1C", L"C:\\Kelo\\uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"4294967296", L"C:\\Kelo\\uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"412", L"uninstall.exe"}, Mode::Usage},  // relative: depends on the current folder
        {{L"/finish", L"412", L"C:uninstall.exe"}, Mode::Usage},
        {{L"/finish", L"412"}, Mode::Usage},
    };
    for (const Case& c : cases) {
        const Invocation invocation = ParseArguments(c.arguments);
        EXPECT_EQ(invocation.mode, c.mode) << (c.arguments.empty() ? "" : std::string(c.arguments[0].begin(), c.arguments[0].end()))
                                           << " (" << c.arguments.size() << " arguments)";
        // Only Finish carries a handle and a path. Every other mode leaves them zero and empty,
        // even when the arguments held some.
        if (invocation.mode != Mode::Finish) {
            EXPECT_EQ(invocation.waitHandle, 0u);
            EXPECT_TRUE(invocation.originalPath.empty());
        }
    }
}

TEST(UninstallerArguments, FinishCarriesTheHandleAndThePath) {
    // 4294967295 is accepted, so the handle spans the whole unsigned 32-bit range.
    const Invocation i = ParseArguments({L"/finish", L"4294967295", L"D:\\Sound Apps\\Kelo\\uninstall.exe"});
    ASSERT_EQ(i.mode, Mode::Finish);
    EXPECT_EQ(i.waitHandle, 4294967295u);
    EXPECT_EQ(i.originalPath, L"D:\\Sound Apps\\Kelo\\uninstall.exe");
}

TEST(UninstallerArguments, TheCopysCommandLineQuotesBothPaths) {
    // Both paths are quoted because either may hold spaces. The handle is written bare, in the
    // decimal form ParseArguments accepts.
    EXPECT_EQ(FinishCommandLine(L"C:\\Windows\\Temp\\kunA1.tmp", 412, L"C:\\Program Files\\Kelo\\uninstall.exe"),
              L"\"C:\\Windows\\Temp\\kunA1.tmp\" /finish 412 \"C:\\Program Files\\Kelo\\uninstall.exe\"");
}

}  // namespace
}  // namespace kelo::uninstaller
