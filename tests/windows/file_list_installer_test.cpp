#include "install/file_list_installer.h"

#include "platform/unique_handle.h"

#include "install_test_support.h"
#include "platform/text_codec.h"
#include "ui/progress_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace kelo::install {
namespace {

using namespace kelo::testing;

class InstallFileListTest : public ::testing::Test {
protected:
    FileListResult Install(const std::string& list) {
        return InstallFileList(list, dir.Path(), setup.feedback);
    }
    TempFolder dir;
    BoxRecorder boxes;
    SetupFeedback setup;
};

TEST_F(InstallFileListTest, InstallsOneItemUnderTheWindow) {
    const FileListResult result = Install("uninstall.exe;");
    ASSERT_TRUE(result.ran);
    EXPECT_TRUE(result.failedTargets.empty());

    EXPECT_EQ(ReadAll(dir / "uninstall.exe"), ReadAll(PayloadFile("uninstall.exe")));
    EXPECT_TRUE(boxes.calls.empty());
    ui::ProgressWindow& progress = ui::Progress();
    ASSERT_TRUE(progress.Created());
    EXPECT_FALSE(::IsWindowVisible(progress.Window()));
    EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETRANGE, FALSE, 0), 1);
    EXPECT_EQ(::SendMessageA(progress.Bar(), PBM_GETPOS, 0, 0), 1);
    char caption[128] = "";
    ::GetWindowTextA(progress.Window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Kelo 2.8.6d.84 files copying...");
    char label[MAX_PATH] = "";
    ::GetWindowTextA(progress.Label(), label, sizeof label);
    EXPECT_EQ(label, dir / "uninstall.exe");
}

TEST_F(InstallFileListTest, AListWithoutItemsDoesNothing) {
    for (const char* list : {"", "uninstall.exe"}) {
        EXPECT_FALSE(Install(list).ran);
    }
    EXPECT_FALSE(ui::Progress().Created());
    EXPECT_FALSE(Exists(dir / "uninstall.exe"));
}

TEST_F(InstallFileListTest, LanguageModulesGoIntoTheLanguageFolder) {
    ASSERT_TRUE(Install("codes.lng;english.lng;uninstall.exe;trailing").ran);
    EXPECT_EQ(ReadAll(dir / "language\\!codes.lng"), ReadAll(PayloadFile("codes.lng")));
    EXPECT_EQ(ReadAll(dir / "language\\english.lng"), ReadAll(PayloadFile("english.lng")));
    EXPECT_TRUE(Exists(dir / "uninstall.exe"));
    EXPECT_FALSE(Exists(dir / "codes.lng"));
    EXPECT_FALSE(Exists(dir / "trailing"));
}

// The label names the file being written by its whole path, the locale
// table by the name it has in the language folder.
TEST_F(InstallFileListTest, TheLabelShowsTheWholePathOfTheFileBeingWritten) {
    struct Case { const char* list; std::string label; } cases[] = {
        {"codes.lng;", dir / "language\\!codes.lng"},
        {"english.lng;", dir / "language\\english.lng"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Install(c.list).ran) << c.list;
        char label[MAX_PATH] = "";
        ::GetWindowTextA(ui::Progress().Label(), label, sizeof label);
        EXPECT_EQ(label, c.label) << c.list;
    }
}

TEST_F(InstallFileListTest, ALanguageFolderThatCannotBeMadeStopsTheWholeList) {
    WriteAll(dir / "language", "a file in the folder's place");
    EXPECT_FALSE(Install("uninstall.exe;english.lng;").ran);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't create " + dir / "language\\."));
    EXPECT_FALSE(Exists(dir / "uninstall.exe"));
    EXPECT_TRUE(::IsWindowVisible(ui::Progress().Window()));  // left showing
}

// What the box does not say: the folder failed, with the code Windows gave.
TEST_F(InstallFileListTest, TheFolderThatCannotBeMadeIsReportedWithItsCode) {
    WriteAll(dir / "language", "a file in the folder's place");
    RecordingEvents events;
    EXPECT_FALSE(InstallFileList("english.lng;", dir.Path(), events).ran);
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0].action, FileAction::CreateFolder);
    EXPECT_EQ(events.failures[0].path, dir / "language\\");
    EXPECT_EQ(events.failures[0].error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

// A file that fails has its one box and is counted; the loop goes on at
// once, without waiting for a target that cannot appear.  A target that is
// there but could not be replaced counts too.
TEST_F(InstallFileListTest, EachFailedFileIsReportedOnceAndCounted) {
    WriteAll(dir / "soundon.exe", "installed, and held open");
    platform::UniqueFile lock(::CreateFileA((dir / "soundon.exe").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    const DWORD start = ::GetTickCount();
    const FileListResult result = Install("nothere.exe;soundon.exe;uninstall.exe;");
    const DWORD elapsed = ::GetTickCount() - start;

    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.failedTargets,
              (std::vector<std::string>{dir / "nothere.exe", dir / "soundon.exe"}));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + dir / "nothere.exe"));
    EXPECT_EQ(boxes.calls[1].text, platform::FromAnsi("Can't install file " + dir / "soundon.exe"));
    EXPECT_LT(elapsed, 64u * 128u);  // no wait for the missing target
    EXPECT_TRUE(Exists(dir / "uninstall.exe"));
}

TEST_F(InstallFileListTest, RussianCaptionWithoutALanguageModule) {
    SetupFeedback russian(true, 1049);
    ASSERT_TRUE(InstallFileList("soundon.exe;", dir.Path(), russian.feedback).ran);
    // Read as a program of any language reads it, whatever the system's
    // code page.
    wchar_t caption[128] = L"";
    ::GetWindowTextW(ui::Progress().Window(), caption, 128);
    EXPECT_STREQ(caption, L"Установка файлов Кело 2.8.6d.84");
}

}  // namespace
}  // namespace kelo::install

namespace kelo::install {
namespace {

using namespace kelo::testing;

// With a language module loaded, the caption and the older-file question
// come from it, and the question carries the module's language.
TEST(InstallFileListWithModule, CaptionAndQuestionComeFromTheLoadedModule) {
    TempFolder dir;
    BoxRecorder boxes;
    SetupFeedback setup(false, 1033);
    ASSERT_TRUE(InstallFileList("english.lng;russian.lng;", dir.Path(), setup.feedback).ran);
    lang::CurrentModuleFile moduleFile;
    const lang::LoadedLanguage loaded =
        setup.language.Load(dir.Path(), [] { return std::optional<std::string>(); }, moduleFile);
    ASSERT_FALSE(loaded.error);
    ASSERT_GE(loaded.language.Index(), 0);
    ui::InstallFeedback feedback(ui::Progress(), loaded.language);

    const std::string target = dir / "language\\russian.lng";
    WriteAll(target, "[LangVer]\r\n2900\r\n");
    boxes.answers = {IDNO};
    ASSERT_TRUE(InstallFileList("russian.lng;", dir.Path(), feedback).ran);

    ASSERT_EQ(boxes.calls.size(), 1u);
    const ui::BoxCall& q = boxes.calls[0];
    EXPECT_EQ(q.caption, L"Sound Question");
    EXPECT_EQ(q.text, platform::FromAnsi("The file " + target +
                          " being installed is older than the one already installed.\r\n"
                          "Do you really want to replace the newer file with the older one?"));
    EXPECT_EQ(q.flags, 0x42024u);
    EXPECT_TRUE(q.withLanguage);
    EXPECT_EQ(q.language, 1033);
    EXPECT_EQ(ReadAll(target), "[LangVer]\r\n2900\r\n");
    EXPECT_FALSE(Exists(dir / "language\\~russian.lng"));

    // The question's "Show" cleared the caption; the next list sets it again.
    ASSERT_TRUE(InstallFileList("soundon.exe;", dir.Path(), feedback).ran);
    char caption[128] = "";
    ::GetWindowTextA(ui::Progress().Window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Files copying......");  // the module's text + "..."
}

}  // namespace
}  // namespace kelo::install
