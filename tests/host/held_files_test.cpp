/*
 * Tests how a registration plan yields the files to check before any change, and how held files
 * are listed for the user. Tests build inputs with Upgrade, pass them through PlanRegistration,
 * and then call FilesToCheckBeforeChanges on the plan. HeldFilesList is given the held files and
 * the installation folder.
 */
#include "system/held_files.h"

#include <gtest/gtest.h>

namespace kelo::system {
namespace {

// Builds upgrade inputs with fixed folders, so only the file list and whether the installation
// moves differ between cases. The file list is separated by semicolons and ends with one.
RegistrationInputs Upgrade(const std::string& fileList, bool moved) {
    RegistrationInputs in;
    in.programName = "Kelo";
    in.installDir = "D:\\Kelo\\";
    in.uninstallKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    in.startMenuDir = L"C:\\All\\Programs\\Kelo\\";
    in.startupDir = L"C:\\Me\\Startup\\";
    in.installDirChanged = moved;
    in.fileList = fileList;
    return in;
}

// Every file that the run writes is checked, in the new folder when the
// installation moves, the language modules too; the Startup link, whose
// removal is only a warning when it fails, is not.
TEST(FilesToCheckBeforeChanges, EveryFileOfTheListInTheFolderItIsWrittenTo) {
    const RegistrationPlan same = PlanRegistration(Upgrade("bass.dll;uninstall.exe;Kelo.exe;keac.3bs;", false));
    EXPECT_EQ(FilesToCheckBeforeChanges(same),
              (std::vector<std::string>{"D:\\Kelo\\bass.dll", "D:\\Kelo\\uninstall.exe", "D:\\Kelo\\Kelo.exe",
                                        "D:\\Kelo\\keac.3bs"}));

    // As expected below, the language files go under "language\", and codes.lng is checked as
    // "!codes.lng".
    const RegistrationPlan moved = PlanRegistration(Upgrade("codes.lng;english.lng;Kelo.exe;", true));
    EXPECT_EQ(FilesToCheckBeforeChanges(moved),
              (std::vector<std::string>{"D:\\Kelo\\language\\!codes.lng", "D:\\Kelo\\language\\english.lng",
                                        "D:\\Kelo\\Kelo.exe"}));
}

TEST(FilesToCheckBeforeChanges, AFileNamedTwiceIsCheckedOnce) {
    RegistrationPlan plan;
    // The duplicate comes last, so the expectation also shows that first-seen order is kept.
    plan.fileTargets = {"C:\\K\\a.dll", "C:\\K\\b.exe", "C:\\K\\a.dll"};
    EXPECT_EQ(FilesToCheckBeforeChanges(plan), (std::vector<std::string>{"C:\\K\\a.dll", "C:\\K\\b.exe"}));
}

TEST(HeldFilesList, NamesEachFileFromTheFolderOnWithTheProgramsThatHoldIt) {
    const struct {
        const char* what;
        std::vector<HeldFile> held;
        std::wstring list;
    } cases[] = {
        {"one file, no program known", {{L"C:\\Kelo\\bass.dll", {}}}, L"bass.dll"},
        {"programs each once, in the order given",
         {{L"C:\\Kelo\\Kelo.exe", {L"Audio Host", L"Kelo", L"Audio Host", L""}}},
         L"Kelo.exe (Audio Host, Kelo)"},
        {"several files, one per line, the folder's subfolder kept",
         {{L"C:\\Kelo\\bass.dll", {L"Host"}}, {L"C:\\Kelo\\language\\english.lng", {}}},
         L"bass.dll (Host)\r\nlanguage\\english.lng"},
        {"a file outside the folder by its full path", {{L"D:\\Other\\x.dll", {}}}, L"D:\\Other\\x.dll"},
        {"a folder whose name only begins the same", {{L"C:\\Kelo2\\a.dll", {}}}, L"C:\\Kelo2\\a.dll"},
        {"nothing held", {}, L""},
    };
    // The folder ends in a backslash, so "C:\Kelo2\" does not count as inside it. Within each
    // file, empty and repeated program names are dropped, and lines are joined with CR LF.
    for (const auto& c : cases) EXPECT_EQ(HeldFilesList(c.held, L"C:\\Kelo\\"), c.list) << c.what;
}

}  // namespace
}  // namespace kelo::system
