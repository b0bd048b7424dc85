#include "driver/phase_rules.h"

#include "product/product.h"

#include <gtest/gtest.h>

namespace kelo::driver {
namespace {

TEST(CompletionFileList, ProgramFilesThenServiceThenLanguagesInFront) {
    const std::string files =
        "bass.dll;bassflac.dll;basswma.dll;uninstall.exe;soundon.exe;Kelo.exe;"
        "keac.3bs;keda.3bs;kedw.cok;kena.3bs;kenb.3bs;";
    EXPECT_EQ(CompletionFileList(false, false, product::kLanguageFileList), files);
    EXPECT_EQ(CompletionFileList(true, false, product::kLanguageFileList), files + "kesrvc.exe;");
    std::string moved = CompletionFileList(true, true, product::kLanguageFileList);
    EXPECT_EQ(moved, std::string(product::kLanguageFileList) + files + "kesrvc.exe;");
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
    EXPECT_EQ(CompletionMessageArgument(L"\u041A\u0435\u043B\u043E", L"2.8.6d.84", L"Sound for your keys"),
              L"\u041A\u0435\u043B\u043E 2.8.6d.84\r\nSound for your keys");
}

// A list whose language folder could not be made installed nothing: each
// of its targets is missing, not only those that reported a failure.
TEST(ListTargetsMissing, TheFailuresOrEveryTargetOfAListThatDidNotRun) {
    install::FileListResult ran{true, {"K:\\Kelo\\language\\german.lng"}};
    EXPECT_EQ(ListTargetsMissing("english.lng;german.lng;", "K:\\Kelo\\", ran), ran.failedTargets);
    EXPECT_EQ(ListTargetsMissing("english.lng;codes.lng;uninstall.exe;", "K:\\Kelo\\", {false, {}}),
              (std::vector<std::string>{"K:\\Kelo\\language\\english.lng",
                                        "K:\\Kelo\\language\\!codes.lng", "K:\\Kelo\\uninstall.exe"}));
    EXPECT_TRUE(ListTargetsMissing("", "K:\\Kelo\\", {false, {}}).empty());
}

// What preparation could not write is missing unless the completion list
// installs it again into the same folder.
TEST(PreparedFilesStillMissing, OnlyWhatCompletionDoesNotInstallAgain) {
    const std::string dir = "K:\\Kelo\\";
    const std::vector<std::string> failed = {dir + "language\\german.lng", dir + "uninstall.exe"};
    const std::string programs = CompletionFileList(false, false, product::kLanguageFileList);
    // The uninstaller is a program file too: written again, it is no gap.
    EXPECT_EQ(PreparedFilesStillMissing(failed, dir, false, programs),
              std::vector<std::string>{dir + "language\\german.lng"});
    // A moved installation gets every module again, in its new folder; the
    // old folder is not the installation.
    EXPECT_TRUE(PreparedFilesStillMissing(failed, dir, true,
                                          CompletionFileList(false, true, product::kLanguageFileList))
                    .empty());
    EXPECT_TRUE(PreparedFilesStillMissing({}, dir, false, programs).empty());
}

TEST(JoinLines, CrLfBetweenLinesOnly) {
    EXPECT_EQ(JoinLines({}), L"");
    EXPECT_EQ(JoinLines({L"a"}), L"a");
    EXPECT_EQ(JoinLines({L"", L"b", L""}), L"\r\nb\r\n");
}

}  // namespace
}  // namespace kelo::driver
