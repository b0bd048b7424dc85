#include "driver/destination_check.h"
#include "install/files_to_write.h"
#include "platform/disk_space.h"

#include "install_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo {
namespace {

using testing::TempFolder;

// `base` (ending in a backslash) with one more folder name below it, to
// exactly `length` bytes with the final backslash.
std::string FolderOfLength(const std::string& base, std::size_t length) {
    return base + std::string(length - base.size() - 1, 'k') + "\\";
}

TEST(DestinationSpace, IsReadWhereTheFolderWillBe) {
    TempFolder temp("space");
    char volume[MAX_PATH + 1] = "";
    ASSERT_TRUE(::GetVolumePathNameA(temp.Path().c_str(), volume, MAX_PATH + 1));

    // Two levels that do not exist yet: the drive is read on the temp folder.
    const auto space = platform::FreeSpaceAt(temp.Path() + "Kelo\\new\\");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->volume, volume);
    EXPECT_GT(space->freeBytes, 0u);
    EXPECT_GT(space->clusterSize, 0u);
    EXPECT_FALSE(testing::Exists(temp.Path() + "Kelo")) << "the folder is looked at, not made";

    // No part of the path exists: Windows cannot tell.
    EXPECT_FALSE(platform::FreeSpaceAt("Q:\\Kelo\\"));
    EXPECT_FALSE(platform::FreeSpaceAt("\\\\nosuchserver\\noshare\\Kelo\\"));
}

TEST(DestinationSpace, EachFileCountsWithThePayloadsSize) {
    TempFolder folder("towrite");
    const std::string uninstaller = testing::ReadAll(testing::PayloadFile("uninstall.exe"));
    ASSERT_FALSE(uninstaller.empty());
    // The same bytes already there still need their room: the installed file
    // waits aside as the run's backup while the new one is written.
    testing::WriteAll(folder / "uninstall.exe", uninstaller);

    const auto files = install::FilesToWrite("uninstall.exe;kenb.3bs;", folder.Path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].size, uninstaller.size());
    EXPECT_EQ(files[1].size, testing::ReadAll(testing::PayloadFile("kenb.3bs")).size());
}

TEST(DestinationCheck, AnotherFolderAlsoLeavesRoomForTheLanguageModules) {
    TempFolder temp("check");
    // 231 + "~uninstall.exe.0123abcd.undo" is the longest full path there
    // is; in another folder than the prepared one
    // "language\~Simplified_Chinese.lng.0123abcd.undo" needs more.
    const std::string folder = FolderOfLength(temp.Path(), 231);
    ASSERT_EQ(folder.size(), 231u);
    using Verdict = ui::DestinationCheck::Verdict;

    const ui::DestinationCheck same = driver::CheckDestination(folder, folder, "C:\\Program Files\\Kelo\\", false);
    EXPECT_EQ(same.verdict, Verdict::Fits);

    const ui::DestinationCheck moved = driver::CheckDestination(folder, temp.Path(), "C:\\Program Files\\Kelo\\", false);
    EXPECT_EQ(moved.verdict, Verdict::PathTooLong);
    EXPECT_EQ(moved.longestFolder, 212u);

    const ui::DestinationCheck longer = driver::CheckDestination(folder + "k\\", folder + "k\\", "C:\\Program Files\\Kelo\\", false);
    EXPECT_EQ(longer.verdict, Verdict::PathTooLong);
    EXPECT_EQ(longer.longestFolder, 230u);
}

}  // namespace
}  // namespace kelo
