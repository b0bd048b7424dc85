#include "uninstaller/removal_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelo::uninstaller {
namespace {

bool Holds(const FolderRemoval& r, const std::string& path) {
    return std::find(r.files.begin(), r.files.end(), path) != r.files.end();
}

TEST(UninstallerRemovalPlan, EveryFileTheInstallerCanWriteButItself) {
    const std::string dir = "D:\\Sound\\Kelo\\";
    const FolderRemoval r = PlanFolderRemoval(dir);

    // Everything an installation of a server edition holds, written out
    // here as the installed folder shows it.
    for (const char* file :
         {"bass.dll", "bassflac.dll", "basswma.dll", "soundon.exe", "Kelo.exe", "keac.3bs",
          "keda.3bs", "kedw.cok", "kena.3bs", "kenb.3bs", "kesrvc.exe", "language\\!codes.lng",
          "language\\polish.lng", "language\\portugues_br.lng", "language\\ukrainian.lng",
          "language\\english.lng", "language\\french.lng", "language\\japanese.lng",
          "language\\korean.lng", "language\\Simplified_Chinese.lng", "language\\italian.lng",
          "language\\czech.lng", "language\\spanish.lng", "language\\german.lng",
          "language\\russian.lng", "language\\belarussian.lng", "language\\serbian.lng",
          "language\\bulgarian.lng"})
        EXPECT_TRUE(Holds(r, dir + file)) << file;
    EXPECT_FALSE(Holds(r, dir + "uninstall.exe")) << "the running uninstaller goes last, by its copy";
    EXPECT_TRUE(Holds(r, dir + "~uninstall.exe"));
    EXPECT_TRUE(Holds(r, dir + "~Kelo.exe"));  // what an interrupted replacement leaves
    EXPECT_TRUE(Holds(r, dir + "language\\!codes.lng"));
    EXPECT_TRUE(Holds(r, dir + "language\\~english.lng"));
    EXPECT_EQ(r.languageFolder, dir + "language\\");
}

TEST(UninstallerRemovalPlan, NothingButTheInstallersFilesInsideTheFolder) {
    const std::string dir = "C:\\Program Files\\Kelo\\";
    const FolderRemoval r = PlanFolderRemoval(dir);
    for (const std::string& file : r.files) {
        EXPECT_EQ(file.rfind(dir, 0), 0u) << file;
        EXPECT_EQ(file.find('*'), std::string::npos) << file;
        EXPECT_EQ(file.find("..", dir.size()), std::string::npos) << file;
    }
    // The program goes before the language modules: a file in use is most
    // likely the program's, and it is named first.
    const auto program = std::find(r.files.begin(), r.files.end(), dir + "Kelo.exe");
    const auto module = std::find(r.files.begin(), r.files.end(), dir + "language\\english.lng");
    EXPECT_LT(program, module);
}

// The silent removal of a moved installation's old folder: it removes only
// when the entries, read as the setup reads them, prove that the folder is
// no longer the registered one.
TEST(UninstallerRemovalPlan, RemovesSilentlyOnlyWhenTheEntriesProveAnotherFolder) {
    using E = EntryEvidence;
    struct Case { E native, wow32; bool removes; } cases[] = {
        {E::Absent, E::Absent, true},
        {E::NamesOtherFolder, E::Absent, true},
        // The setup goes by a native entry that names a folder: a stale
        // 32-bit entry of this folder does not keep it.
        {E::NamesOtherFolder, E::NamesThisFolder, true},
        {E::NamesOtherFolder, E::Unreadable, true},
        {E::Absent, E::NamesOtherFolder, true},
        {E::NamesThisFolder, E::Absent, false},
        {E::NamesThisFolder, E::NamesOtherFolder, false},
        {E::Absent, E::NamesThisFolder, false},
        // What cannot be read may be this folder's.
        {E::Unreadable, E::Absent, false},
        {E::Unreadable, E::NamesOtherFolder, false},
        {E::Absent, E::Unreadable, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProvesNotRegistered(c.native, c.wow32), c.removes)
            << static_cast<int>(c.native) << "," << static_cast<int>(c.wow32);
}

TEST(UninstallerRemovalPlan, DeletesTheEntriesOfThisFolderAndNamesTheUnreadOnes) {
    const std::vector<EntryFinding> entries = {
        {"Native", EntryEvidence::NamesThisFolder},
        {"Other", EntryEvidence::NamesOtherFolder},
        {"Locked", EntryEvidence::Unreadable},
        {"Gone", EntryEvidence::Absent},
        {"Wow", EntryEvidence::NamesThisFolder},
    };
    EXPECT_EQ(EntriesOfThisFolder(entries), (std::vector<std::string>{"Native", "Wow"}));
    EXPECT_EQ(UnreadEntries(entries), std::vector<std::string>{"Locked"});
}

}  // namespace
}  // namespace kelo::uninstaller
