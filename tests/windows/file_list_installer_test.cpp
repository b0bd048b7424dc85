#include "install/file_list_installer.h"

#include "lang/selection.h"
#include "platform/unique_handle.h"
#include "system/registry.h"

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
    void SetUp() override { UseEnglishSetup(dir.Path()); }
    TempFolder dir;
    BoxRecorder boxes;
};

TEST_F(InstallFileListTest, InstallsOneItemUnderTheWindowAndConsumesTheList) {
    driver::Setup().FileList = "uninstall.exe;";
    const FileListResult result = InstallFileList();
    ASSERT_TRUE(result.ran);
    EXPECT_TRUE(result.failedTargets.empty());

    EXPECT_EQ(ReadAll(dir / "uninstall.exe"), ReadAll(PayloadFile("uninstall.exe")));
    EXPECT_EQ(driver::Setup().FileList, "");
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
        driver::Setup().FileList = list;
        EXPECT_FALSE(InstallFileList().ran);
        EXPECT_EQ(driver::Setup().FileList, list);
    }
    EXPECT_FALSE(ui::Progress().Created());
    EXPECT_FALSE(Exists(dir / "uninstall.exe"));
}

TEST_F(InstallFileListTest, LanguageModulesGoIntoTheLanguageFolder) {
    driver::Setup().FileList = "codes.lng;english.lng;uninstall.exe;trailing";
    ASSERT_TRUE(InstallFileList().ran);
    EXPECT_EQ(ReadAll(dir / "language\\!codes.lng"), ReadAll(PayloadFile("codes.lng")));
    EXPECT_EQ(ReadAll(dir / "language\\english.lng"), ReadAll(PayloadFile("english.lng")));
    EXPECT_TRUE(Exists(dir / "uninstall.exe"));
    EXPECT_FALSE(Exists(dir / "codes.lng"));
    EXPECT_EQ(driver::Setup().FileList, "trailing");
}

TEST_F(InstallFileListTest, ALanguageFolderThatCannotBeMadeStopsTheWholeList) {
    WriteAll(dir / "language", "a file in the folder's place");
    driver::Setup().FileList = "uninstall.exe;english.lng;";

    EXPECT_FALSE(InstallFileList().ran);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't create " + dir / "language\\."));
    EXPECT_FALSE(Exists(dir / "uninstall.exe"));
    EXPECT_EQ(driver::Setup().FileList, "uninstall.exe;english.lng;");
    EXPECT_TRUE(::IsWindowVisible(ui::Progress().Window()));  // left showing
}

// A file that fails has its one box and is counted; the loop goes on at
// once, without waiting for a target that cannot appear.  A target that is
// there but could not be replaced counts too.
TEST_F(InstallFileListTest, EachFailedFileIsReportedOnceAndCounted) {
    WriteAll(dir / "soundon.exe", "installed, and held open");
    platform::UniqueFile lock(::CreateFileA((dir / "soundon.exe").c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    driver::Setup().FileList = "nothere.exe;soundon.exe;uninstall.exe;";
    const DWORD start = ::GetTickCount();
    const FileListResult result = InstallFileList();
    const DWORD elapsed = ::GetTickCount() - start;

    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.failedTargets,
              (std::vector<std::string>{dir / "nothere.exe", dir / "soundon.exe"}));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + dir / "nothere.exe"));
    EXPECT_EQ(boxes.calls[1].text, platform::FromAnsi("Can't install file " + dir / "soundon.exe"));
    EXPECT_LT(elapsed, 64u * 128u);  // no wait for the missing target
    EXPECT_TRUE(Exists(dir / "uninstall.exe"));
    EXPECT_EQ(driver::Setup().FileList, "");
}

TEST_F(InstallFileListTest, RussianCaptionWithoutALanguageModule) {
    driver::Setup().RussianUI = true;
    driver::Setup().FileList = "soundon.exe;";
    ASSERT_TRUE(InstallFileList().ran);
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
    UseEnglishSetup(dir.Path());
    driver::SetupState& s = driver::Setup();
    s.Registry = std::make_unique<system::Registry>(system::kAccess32);
    s.MakerKeyPath = "Software\\KeloTests\\";
    s.ProgramName = "InstallTests";
    s.UserLcid = 1033;
    s.FileList = "english.lng;russian.lng;";
    ASSERT_TRUE(InstallFileList().ran);
    ASSERT_TRUE(lang::LoadLanguages());
    ASSERT_GE(s.LanguageIndex, 0);

    const std::string target = dir / "language\\russian.lng";
    WriteAll(target, "[LangVer]\r\n2900\r\n");
    s.FileList = "russian.lng;";
    boxes.answers = {IDNO};
    ASSERT_TRUE(InstallFileList().ran);

    ASSERT_EQ(boxes.calls.size(), 1u);
    const BoxCall& q = boxes.calls[0];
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
    s.FileList = "soundon.exe;";
    ASSERT_TRUE(InstallFileList().ran);
    char caption[128] = "";
    ::GetWindowTextA(ui::Progress().Window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Files copying......");  // the module's text + "..."

    s.LanguageFile.reset();
    s.Registry->DeleteKey("Software\\KeloTests");
}

}  // namespace
}  // namespace kelo::install
