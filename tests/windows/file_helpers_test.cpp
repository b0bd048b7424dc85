/*
 * Tests FolderSizeKB and DateStamp. The fixture makes a scratch folder named after the process ID,
 * fills it with files of known byte counts and nested subfolders, and removes the whole tree
 * afterwards. The tests expect FolderSizeKB to sum the bytes of every file below the folder, round
 * down to whole KiB, give -1 for an empty, missing or non-folder path, and count a file reached
 * through a junction cycle only once.
 */
#include "platform/file_helpers.h"

#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

// A scratch folder under %TEMP%, removed with everything in it afterwards.
class FolderSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // GetTempPathA ends in a backslash, so the name is appended directly; the process ID keeps
        // parallel test processes apart.
        root = std::string(temp) + "kelo-size-" + std::to_string(GetCurrentProcessId());
        // CreateDirectoryA fails when the folder already exists, for example when a previous run
        // with the same process ID left it behind.
        ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
    }
    void TearDown() override { RemoveTree(root); }

    // This member hides the Windows function of the same name, which is why the write below is
    // called as ::WriteFile.
    void WriteFile(const std::string& relative, size_t bytes) {
        platform::UniqueFile file(CreateFileA((root + "\\" + relative).c_str(), GENERIC_WRITE, 0,
                                              nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        std::vector<char> data(bytes, 'x');
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), data.data(), static_cast<DWORD>(bytes), &written, nullptr));
        ASSERT_EQ(written, bytes);
    }
    void MakeFolder(const std::string& relative) {
        ASSERT_TRUE(CreateDirectoryA((root + "\\" + relative).c_str(), nullptr));
    }
    // Recurses only into real folders. A reparse-point folder is removed as an entry, so teardown
    // never walks the junction back into root.
    static void RemoveTree(const std::string& folder) {
        WIN32_FIND_DATAA entry;
        platform::UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &entry));
        if (find) {
            do {
                std::string name = entry.cFileName, path = folder + "\\" + name;
                if (name == "." || name == "..") continue;
                bool link = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link) RemoveTree(path);
                else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryA(path.c_str());
                else DeleteFileA(path.c_str());
            } while (FindNextFileA(find.get(), &entry));
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string root;
};

TEST_F(FolderSizeTest, CountsWholeKibibytesOfEveryFileBelow) {
    WriteFile("a.bin", 1000);
    WriteFile("b.bin", 23);
    // 1000 + 23 = 1023 bytes, one short of a KiB, so the size rounds down to 0.
    EXPECT_EQ(FolderSizeKB(root), 0);  // 1023 bytes
    MakeFolder("sub");
    MakeFolder("sub\\deeper");
    WriteFile("sub\\deeper\\c.bin", 1);
    EXPECT_EQ(FolderSizeKB(root), 1);  // 1024 bytes, one of them two levels down
    WriteFile("sub\\d.bin", 5000);
    EXPECT_EQ(FolderSizeKB(root + "\\"), 5);  // 6024 bytes; a trailing backslash is fine
}

TEST_F(FolderSizeTest, MissingOrEmptyPathGivesMinusOne) {
    // An empty path gives -1, not the size of the current folder.
    EXPECT_EQ(FolderSizeKB(""), -1);
    EXPECT_EQ(FolderSizeKB(root + "\\absent"), -1);
    WriteFile("file.bin", 10);
    EXPECT_EQ(FolderSizeKB(root + "\\file.bin"), -1);  // a file is no folder
}

// A junction that points back up would make a naive walk loop for ever.
TEST_F(FolderSizeTest, DoesNotFollowAJunctionCycle) {
    MakeFolder("sub");
    WriteFile("sub\\data.bin", 2048);
    MakeFolder("sub\\loop");
    std::string loop = root + "\\sub\\loop";

    // A mount-point reparse buffer aiming at the root folder.
    std::wstring target(root.begin(), root.end());
    std::wstring substitute = L"\\??\\" + target;
    // Mount-point buffer layout: an 8-byte header (the tag as a DWORD, the data length as a WORD,
    // a reserved WORD), then four WORD offsets and lengths, then the names from byte 16. The
    // lengths count bytes without the terminator, and each name is stored with a NUL, hence the +2
    // terms.
    std::vector<BYTE> buffer(1024);
    auto* header = reinterpret_cast<DWORD*>(buffer.data());
    header[0] = IO_REPARSE_TAG_MOUNT_POINT;
    auto* words = reinterpret_cast<WORD*>(buffer.data() + 8);
    WORD subLen = static_cast<WORD>(substitute.size() * 2), printLen = static_cast<WORD>(target.size() * 2);
    words[0] = 0;                      // substitute name offset
    words[1] = subLen;                 // substitute name length
    // The print name starts right after the substitute name and its NUL.
    words[2] = subLen + 2;             // print name offset
    words[3] = printLen;               // print name length
    auto* path = reinterpret_cast<wchar_t*>(buffer.data() + 16);
    std::memcpy(path, substitute.c_str(), subLen + 2);
    std::memcpy(reinterpret_cast<BYTE*>(path) + subLen + 2, target.c_str(), printLen + 2);
    // Counts everything after the 8-byte header. For a 10-character target, the substitute has 14
    // characters: 8 + 28 + 2 + 20 + 2 = 60, so the total is 68.
    DWORD dataLength = 8 + subLen + 2 + printLen + 2;
    // WORD index 2 is byte offset 4, the data-length field of the header.
    reinterpret_cast<WORD*>(buffer.data())[2] = static_cast<WORD>(dataLength);
    DWORD total = 8 + dataLength, returned = 0;

    // A directory can only be opened as a handle with backup semantics, and opening the reparse
    // point itself lets the tag be set on it.
    platform::UniqueFile dir(CreateFileA(loop.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                         nullptr));
    ASSERT_TRUE(dir);
    bool made = DeviceIoControl(dir.get(), FSCTL_SET_REPARSE_POINT, buffer.data(), total, nullptr,
                                0, &returned, nullptr);
    // The error is saved before reset and the later calls, which may overwrite the last error.
    DWORD junctionError = GetLastError();
    // The handle was opened without sharing, so it must be closed before the directory can be
    // removed for the fallback.
    dir.reset();
    if (!made) {
        // Where junctions are not supported, a directory symbolic link makes
        // the same cycle.
        RemoveDirectoryA(loop.c_str());
        made = CreateSymbolicLinkA(loop.c_str(), root.c_str(),
                                   SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged */);
    }
    if (!made)
        GTEST_SKIP() << "this system can make neither a junction (error " << junctionError
                     << ") nor a directory link (error " << GetLastError() << ")";
    ASSERT_TRUE(GetFileAttributesA(loop.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    // Only meaningful where the link can be listed through: then a walk that
    // followed it would count data.bin again and again.
    WIN32_FIND_DATAA entry;
    // Finding root's own file through the loop proves the link resolves, and so proves that a walk
    // following it would recount data.bin.
    platform::UniqueFind through(FindFirstFileA((loop + "\\sub\\data.bin").c_str(), &entry));
    if (!through) GTEST_SKIP() << "this system does not list through the link";

    // 2048 bytes counted once gives 2; following the loop would give more, or never finish.
    EXPECT_EQ(FolderSizeKB(root), 2);
}

TEST(DateStamp, IsTodayAsEightDigits) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char expected[16];
    // Year, month and day, zero-padded to four, two and two digits, in that order.
    snprintf(expected, sizeof expected, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(DateStamp(), expected);
}

}  // namespace
}  // namespace kelo::platform
