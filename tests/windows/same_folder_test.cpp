#include "install/same_folder.h"

#include "install_test_support.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kelo::install {
namespace {

using namespace kelo::testing;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ShortName(const std::string& path) {
    char buffer[MAX_PATH] = "";
    const DWORD n = ::GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return n && n < MAX_PATH ? std::string(buffer, n) : std::string();
}

// The prepared folder and other spellings of it: Windows resolves each to
// that folder.
TEST(IsSameFolder, OtherSpellingsOfOneFolder) {
    TempFolder temp;
    const std::string folder = temp / "Kelo Audio Player\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string bare = folder.substr(0, folder.size() - 1);
    const std::string shortName = ShortName(folder);
    ASSERT_FALSE(shortName.empty());
    ASSERT_NE(Upper(shortName), Upper(folder));  // a real 8.3 name

    for (const std::string& other : {folder, bare, Upper(folder), folder + ".\\",
                                     folder + "..\\Kelo Audio Player\\", bare + "\\\\", shortName,
                                     Upper(shortName)}) {
        EXPECT_TRUE(IsSameFolder(folder, other)) << other;
        EXPECT_TRUE(IsSameFolder(other, folder)) << other;
    }
}

// A blank or a dot after the name: Windows itself decides whether that is
// the folder (Wine drops them; Windows may keep them and make another
// folder), and the comparison follows what creating that folder finds.
TEST(IsSameFolder, TrailingBlanksAndDotsNameWhatWindowsOpens) {
    TempFolder temp;
    const std::string folder = temp / "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    for (const std::string& other : {temp / "Kelo \\", temp / "Kelo.\\", temp / "Kelo . \\"}) {
        const bool created = ::CreateDirectoryA(other.c_str(), nullptr) != FALSE;
        const bool windowsFindsTheFolder = !created && ::GetLastError() == ERROR_ALREADY_EXISTS;
        EXPECT_EQ(IsSameFolder(folder, other), windowsFindsTheFolder) << other;
    }
}

TEST(IsSameFolder, AnotherFolderIsAnotherFolder) {
    TempFolder temp;
    const std::string folder = temp / "Kelo\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((temp / "Kelo2").c_str(), nullptr));
    for (const std::string& other : {temp / "Kelo2\\", temp / "Kelo3\\", temp.Path(), temp / "Kelo\\sub\\",
                                     std::string("Z:\\Kelo\\")}) {
        EXPECT_FALSE(IsSameFolder(folder, other)) << other;
        EXPECT_FALSE(IsSameFolder(other, folder)) << other;
    }
}

// Folders that do not exist (a removed installation, a drive that is gone)
// compare by their names, without regard to case or a final backslash.
TEST(IsSameFolder, FoldersThatDoNotExistCompareByTheirNames) {
    EXPECT_TRUE(IsSameFolder("Q:\\Gone\\Kelo\\", "q:\\gone\\KELO"));
    EXPECT_FALSE(IsSameFolder("Q:\\Gone\\Kelo\\", "Q:\\Gone\\Kelo2\\"));
    TempFolder temp;
    EXPECT_FALSE(IsSameFolder(temp.Path(), "Q:\\Gone\\Kelo\\"));
}

}  // namespace
}  // namespace kelo::install
