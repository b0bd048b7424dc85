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

TEST(DestinationSpace, FilesAlreadyThereAreThoseWithThePayloadsBytes) {
    TempFolder folder("towrite");
    const std::string uninstaller = testing::ReadAll(testing::PayloadFile("uninstall.exe"));
    std::string soundon = testing::ReadAll(testing::PayloadFile("soundon.exe"));
    const std::string kelo = testing::ReadAll(testing::PayloadFile("Kelo.exe"));
    ASSERT_FALSE(uninstaller.empty());
    ASSERT_FALSE(soundon.empty());
    testing::WriteAll(folder / "uninstall.exe", uninstaller);  // the same bytes
    soundon[soundon.size() / 2] ^= 1;                          // same size, other bytes
    testing::WriteAll(folder / "soundon.exe", soundon);
    testing::WriteAll(folder / "Kelo.exe", kelo.substr(1));    // another size

    const auto files = install::FilesToWrite("uninstall.exe;soundon.exe;Kelo.exe;kenb.3bs;", folder.Path());
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].size, uninstaller.size());
    EXPECT_TRUE(files[0].alreadyThere);
    EXPECT_EQ(files[1].size, soundon.size());
    EXPECT_FALSE(files[1].alreadyThere);
    EXPECT_EQ(files[2].size, kelo.size());
    EXPECT_FALSE(files[2].alreadyThere);
    EXPECT_EQ(files[3].size, testing::ReadAll(testing::PayloadFile("kenb.3bs")).size());
    EXPECT_FALSE(files[3].alreadyThere) << "not in the folder";
}

TEST(DestinationCheck, AnotherFolderAlsoLeavesRoomForTheLanguageModules) {
    TempFolder temp("check");
    // 245 + "~uninstall.exe" is the longest full path there is; in another
    // folder than the prepared one "language\~Simplified_Chinese.lng" needs
    // more.
    const std::string folder = FolderOfLength(temp.Path(), 245);
    ASSERT_EQ(folder.size(), 245u);
    using Verdict = ui::DestinationCheck::Verdict;

    const ui::DestinationCheck same = driver::CheckDestination(folder, folder, false);
    EXPECT_EQ(same.verdict, Verdict::Fits);

    const ui::DestinationCheck moved = driver::CheckDestination(folder, temp.Path(), false);
    EXPECT_EQ(moved.verdict, Verdict::PathTooLong);
    EXPECT_EQ(moved.longestFolder, 226u);

    const ui::DestinationCheck longer = driver::CheckDestination(folder + "k\\", folder + "k\\", false);
    EXPECT_EQ(longer.verdict, Verdict::PathTooLong);
    EXPECT_EQ(longer.longestFolder, 244u);
}

}  // namespace
}  // namespace kelo
