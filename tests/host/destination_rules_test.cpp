#include "install/destination_rules.h"

#include "product/product.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelo::install {
namespace {

// "C:\" + "k" repeated + "\": a folder path of exactly `length` bytes.
std::string FolderOfLength(std::size_t length) {
    return "C:\\" + std::string(length - 4, 'k') + "\\";
}

TEST(DestinationRules, LongestWrittenNameIsTheLongestTargetsBackup) {
    struct Case {
        const char* name;
        std::string list;
        std::size_t longest;
    };
    const std::string programs = product::kInstalledFileList;
    const std::string moved = std::string(product::kLanguageFileList) + programs;
    const Case cases[] = {
        // "~uninstall.exe.0123abcd.undo" is the longest that the program files write.
        {"program files", programs, 28},
        {"program files and the service program", programs + product::kServiceFileItem, 28},
        // A moved installation also writes the modules:
        // "language\~Simplified_Chinese.lng.0123abcd.undo".
        {"moved installation", moved, 46},
        // The locale table waits as "language\~!codes.lng.0123abcd.undo".
        {"locale table", "codes.lng;", 34},
        {"text after the last item is never written", "a.dll;averyveryverylongname.exe", 20},
        {"empty list", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LongestWrittenName(c.list), c.longest) << c.name;
}

TEST(DestinationRules, PathRoomLeavesRoomForTheLongestName) {
    struct Case {
        std::size_t folderLength;  // with its final backslash
        std::string list;
        bool fits;
        std::size_t longestFolder;
    };
    const std::string programs = product::kInstalledFileList;
    const std::string moved = std::string(product::kLanguageFileList) + programs;
    const Case cases[] = {
        // 231 + "~uninstall.exe.0123abcd.undo" = 259, the longest full path there is.
        {231, programs, true, 230},
        {232, programs, false, 230},
        {213, moved, true, 212},
        {214, moved, false, 212},
        // About 250 characters, as a user may type: too long either way.
        {251, programs, false, 230},
        {12, programs, true, 230},
    };
    for (const Case& c : cases) {
        const PathRoom room = JudgePathRoom(FolderOfLength(c.folderLength), c.list);
        EXPECT_EQ(room.fits, c.fits) << c.folderLength;
        EXPECT_EQ(room.longestFolder, c.longestFolder) << c.folderLength;
    }
}

TEST(DestinationRules, PathRoomCountsTheCodePagesBytes) {
    // A double-byte character takes two of the 259: 113 of them in a folder
    // are 226 bytes + "C:\" + "\" = 230, the most that fits; 114 are past it.
    std::string folder = "C:\\";
    for (int i = 0; i < 113; ++i) folder += "\x83\x5C";  // a Shift-JIS character ending in 0x5C
    EXPECT_TRUE(JudgePathRoom(folder + "\\", product::kInstalledFileList).fits);
    folder += "\x83\x5C\\";
    EXPECT_FALSE(JudgePathRoom(folder, product::kInstalledFileList).fits);
}

TEST(DestinationRules, SpaceNeededCountsWholeClustersOfTheFilesToWrite) {
    constexpr uint64_t kMargin = kSpaceMargin;
    struct Case {
        const char* name;
        std::vector<FileToWrite> files;
        uint64_t cluster;
        uint64_t needed;
    };
    const Case cases[] = {
        {"nothing to write", {}, 4096, kMargin},
        {"a byte takes a cluster", {{1}}, 4096, kMargin + 4096},
        {"a whole cluster is not rounded", {{8192}}, 4096, kMargin + 8192},
        {"each file rounded on its own", {{1}, {4097}}, 4096, kMargin + 4096 + 8192},
        {"an empty file takes no cluster", {{0}}, 4096, kMargin},
        {"unknown cluster: the assumed one", {{1}}, 0, kMargin + kAssumedCluster},
        {"the payload's size", {{3'000'000'000ull}, {2'000'000'000ull}}, 4096,
         kMargin + 3'000'000'512ull + 2'000'003'072ull},
    };
    for (const Case& c : cases) EXPECT_EQ(SpaceNeeded(c.files, c.cluster), c.needed) << c.name;
}

TEST(DestinationRules, SpaceRoomFitsOnlyWhenTheFreeSpaceCoversTheNeed) {
    const std::vector<FileToWrite> files = {{10'000'000}};
    const uint64_t needed = SpaceNeeded(files, 4096);
    for (const auto& [free, fits] : {std::pair{needed, true}, std::pair{needed + 1, true},
                                     std::pair{needed - 1, false}, std::pair{uint64_t{0}, false}}) {
        const SpaceRoom room = JudgeSpaceRoom(files, 4096, free);
        EXPECT_EQ(room.fits, fits) << free;
        EXPECT_EQ(room.needed, needed);
        EXPECT_EQ(room.free, free);
    }
}

}  // namespace
}  // namespace kelo::install
