#include "driver/phase_rules.h"

#include "driver/product.h"

#include <gtest/gtest.h>

namespace kelo::driver {
namespace {

TEST(CompletionFileList, ProgramFilesThenServiceThenLanguagesInFront) {
    const std::string files =
        "bass.dll;bassflac.dll;basswma.dll;uninstall.exe;soundon.exe;Kelo.exe;"
        "keac.3bs;keda.3bs;kedw.cok;kena.3bs;kenb.3bs;";
    EXPECT_EQ(CompletionFileList(false, false, kLanguageFileList), files);
    EXPECT_EQ(CompletionFileList(true, false, kLanguageFileList), files + "kesrvc.exe;");
    std::string moved = CompletionFileList(true, true, kLanguageFileList);
    EXPECT_EQ(moved, std::string(kLanguageFileList) + files + "kesrvc.exe;");
    EXPECT_EQ(moved.rfind("codes.lng;", 0), 0u);
}

TEST(CarryOverSettings, NewerDefaultCopyOnlyOnVistaAndLater) {
    struct Case { bool vista; double defaultTime, userTime; bool carry; } cases[] = {
        {true, 46000.5, 46000.25, true},   // .DEFAULT newer
        {true, 46000.5, 46000.5, false},   // equally old
        {true, 46000.25, 46000.5, false},  // the user's own is newer
        {true, 46000.5, 0, true},          // the user has no key yet
        {true, 0, 0, false},               // no .DEFAULT key
        {false, 0, 46000.5, true},         // older Windows: always (a missing key copies nothing)
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldCarryOverSettings(c.vista, c.defaultTime, c.userTime), c.carry)
            << c.vista << " " << c.defaultTime << " " << c.userTime;
}

TEST(CompletionMessageArgument, NameVersionLineBreakDescription) {
    EXPECT_EQ(CompletionMessageArgument("Kelo", "2.8.6d.84", "Sound for your keys"),
              "Kelo 2.8.6d.84\r\nSound for your keys");
}

// What the incomplete-installation message names: the entry by the module's
// text, then each missing file by its name, one per line.
TEST(NotInstalledList, TheEntryFirstThenTheFileNames) {
    const std::vector<std::string> files = {"K:\\Kelo\\bass.dll", "K:\\Kelo\\language\\!codes.lng",
                                            "plain.exe"};
    struct Case { bool entryFailed; std::vector<std::string> files; const char* list; } cases[] = {
        {true, {}, "the entry"},
        {false, files, "bass.dll\r\n!codes.lng\r\nplain.exe"},
        {true, files, "the entry\r\nbass.dll\r\n!codes.lng\r\nplain.exe"},
        {false, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotInstalledList(c.entryFailed, "the entry", c.files), c.list);
}

TEST(JoinLines, CrLfBetweenLinesOnly) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({"a"}), "a");
    EXPECT_EQ(JoinLines({"", "b", ""}), "\r\nb\r\n");
}

}  // namespace
}  // namespace kelo::driver
