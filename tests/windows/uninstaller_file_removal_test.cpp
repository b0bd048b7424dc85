/*
 * Checks how DeleteFiles and RemoveEmptyFolder behave against real files in a temporary folder.
 * DeleteFiles takes a list of paths and a wait, deletes what it can (read-only files included),
 * skips missing ones and returns only the paths still on disk. A file another handle holds stays
 * until that handle closes, even partway through the wait. RemoveEmptyFolder succeeds on an empty
 * or absent folder and refuses one with contents.
 */
#include "uninstaller/file_removal.h"

#include "system_test_support.h"

#include <thread>

namespace kelo::uninstaller {
namespace {

using namespace kelo::testing;

// Sharing only reading, with no FILE_SHARE_DELETE, makes every delete of the file fail while this
// handle is open.
platform::UniqueFile HoldWithoutDeleteSharing(const std::string& path) {
    return platform::UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(UninstallerFileRemoval, DeletesWhatIsThereAndReportsOnlyWhatStays) {
    TempFolder temp("removal");
    const std::string plain = temp.Path() + "bass.dll";
    const std::string readOnly = temp.Path() + "Kelo.exe";
    const std::string held = temp.Path() + "keac.3bs";
    const std::string missing = temp.Path() + "kesrvc.exe";
    for (const std::string& f : {plain, readOnly, held}) WriteFileBytes(f, 3);
    ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    platform::UniqueFile hold = HoldWithoutDeleteSharing(held);
    ASSERT_TRUE(hold);

    // The missing path counts as done and the read-only file goes, so the held file is the only
    // one reported.
    EXPECT_EQ(DeleteFiles({plain, missing, readOnly, held}, 500), std::vector<std::string>{held});
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(readOnly));
    EXPECT_TRUE(Exists(held));

    hold.reset();
    // Once the handle is closed nothing blocks the delete, so a zero wait is enough.
    EXPECT_TRUE(DeleteFiles({held}, 0).empty());
    EXPECT_FALSE(Exists(held));
}

TEST(UninstallerFileRemoval, AFileLetGoWithinThePatienceIsDeleted) {
    TempFolder temp("patience");
    const std::string held = temp.Path() + "Kelo.exe";
    WriteFileBytes(held, 3);
    platform::UniqueFile hold = HoldWithoutDeleteSharing(held);
    ASSERT_TRUE(hold);
    // The handle closes after 600 ms, well inside the 5000 given below, so DeleteFiles must keep
    // trying rather than give up at the first refusal.
    std::thread letGo([&hold] {
        ::Sleep(600);
        hold.reset();
    });
    EXPECT_TRUE(DeleteFiles({held}, 5000).empty());
    letGo.join();
    EXPECT_FALSE(Exists(held));
}

TEST(UninstallerFileRemoval, OnlyAnEmptyFolderIsRemoved) {
    TempFolder temp("folders");
    const std::string empty = temp.Path() + "language\\";
    const std::string kept = temp.Path() + "kept\\";
    ASSERT_TRUE(::CreateDirectoryA(empty.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(kept.c_str(), nullptr));
    WriteFileBytes(kept + "mine.txt", 1);
    EXPECT_TRUE(RemoveEmptyFolder(empty));
    EXPECT_FALSE(Exists(empty));
    EXPECT_FALSE(RemoveEmptyFolder(kept));
    EXPECT_TRUE(Exists(kept + "mine.txt"));
    // A folder that was never there counts as removed.
    EXPECT_TRUE(RemoveEmptyFolder(temp.Path() + "never\\"));
}

}  // namespace
}  // namespace kelo::uninstaller
