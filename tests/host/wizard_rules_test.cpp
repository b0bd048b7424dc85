#include "ui/wizard_rules.h"

#include "platform/path_helpers.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

struct DestinationCase {
    const char* folder;
    FolderVerdict verdict;
};

TEST(JudgeDestination, TheProductWordAnywhereAndAFullPath) {
    const DestinationCase cases[] = {
        {"C:\\Program Files\\Kelo\\", FolderVerdict::Acceptable},
        {"C:\\Program Files\\Music\\", FolderVerdict::MissingProductWord},
        // only part of a parent folder's name, in any letter case
        {"D:\\KELOSOFT\\Audio\\", FolderVerdict::Acceptable},
        {"E:\\apps\\mykElOplayer\\", FolderVerdict::Acceptable},
        // so does the name of a network server
        {"\\\\kelo\\share\\x\\", FolderVerdict::Acceptable},
        {"", FolderVerdict::MissingProductWord},
        // the Cyrillic spelling of the name (Windows-1251) is not the word
        {"C:\\\xCA\xE5\xEB\xEE\\", FolderVerdict::MissingProductWord},
        // relative paths would land below the installer's current folder
        {"Kelo\\", FolderVerdict::NotAFullPath},
        {"C:Kelo\\", FolderVerdict::NotAFullPath},
        {"\\Kelo\\", FolderVerdict::NotAFullPath},
        {"\\\\server\\Kelo", FolderVerdict::NotAFullPath},
        {"\\\\\\Kelo\\", FolderVerdict::NotAFullPath},
        {"1:\\Kelo\\", FolderVerdict::NotAFullPath},
        {"Q:\\Kelo\\", FolderVerdict::Acceptable},  // whether the drive exists is the creation's test
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeDestination(c.folder), c.verdict) << c.folder;
}

// Under code page 932 "ガ" is 0x83 0x4B: its second byte is a "K" only to a
// byte-wise search, and "表" (0x95 0x5C) ends in the byte of "\".
TEST(JudgeDestination, ReadsDoubleByteNamesCharacterByCharacter) {
    const platform::LeadBytes saved = platform::SystemLeadBytes();
    platform::UseSystemLeadBytes(platform::LeadBytes::OfCodePage(932));
    const DestinationCase cases[] = {
        {"C:\\\x83\x4B" "elo\\", FolderVerdict::MissingProductWord},
        {"C:\\\x83\x4BKelo\\", FolderVerdict::Acceptable},
        {"C:\\Kelo\x95\x5C\\", FolderVerdict::Acceptable},
        // the server's name ends in "表": no share name follows
        {"\\\\kelo\x95\x5C\\", FolderVerdict::NotAFullPath},
        {"\\\\srv\x95\x5C\\kelo\\", FolderVerdict::Acceptable},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeDestination(c.folder), c.verdict) << c.folder;
    platform::UseSystemLeadBytes(saved);
    // The same bytes read byte by byte, as in a single-byte code page.
    EXPECT_EQ(JudgeDestination("C:\\\x83\x4B" "elo\\"), FolderVerdict::Acceptable);
}

TEST(NextAction, TheStepDecidesWhatNextDoes) {
    EXPECT_EQ(NextActionFor(kAgreementStep.optionsVisible), NextAction::ShowOptions);
    EXPECT_EQ(NextActionFor(kOptionsStep.optionsVisible), NextAction::ConfirmFolder);
    // the taller title takes exactly the room of the label it replaces
    EXPECT_EQ(kOptionsStep.titleHeight, 17 + 41);
}

}  // namespace
}  // namespace kelo::ui
