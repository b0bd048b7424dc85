#include "install/resource_installer.h"

#include "platform/path_helpers.h"
#include "install_test_support.h"
#include "platform/text_codec.h"
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelo::install {
namespace {

using namespace kelo::testing;

class InstallResourceFileTest : public ::testing::Test {
protected:
    // The installer as the setup calls it, reporting to the setup's feedback.
    FileOutcome InstallResourceFile(const std::string& name, const std::string& type,
                                    const std::string& target, bool compareVersions) {
        return install::InstallResourceFile(name, type, target, compareVersions, setup->feedback);
    }
    // An installed data bank like the payload's keac.3bs but with another version byte.
    std::string BankWithVersion(unsigned char version) {
        std::string bytes = ReadAll(PayloadFile("keac.3bs")).substr(0, 4096);
        bytes[6] = static_cast<char>(version);
        return bytes;
    }
    TempFolder dir;
    BoxRecorder boxes;
    std::unique_ptr<SetupFeedback> setup = std::make_unique<SetupFeedback>();
};

TEST_F(InstallResourceFileTest, FirstInstallationWritesThePayloadBytesDirectly) {
    for (const char* file : {"keac.3bs", "Kelo.exe", "bass.dll"}) {
        const std::string name = std::string(file).substr(0, std::string(file).find('.'));
        const std::string type = std::string(file).substr(std::string(file).find('.') + 1);
        EXPECT_EQ(InstallResourceFile(name, type, dir / file, true), FileOutcome::Written) << file;
        EXPECT_EQ(ReadAll(dir / file), ReadAll(PayloadFile(file))) << file;
        EXPECT_FALSE(Exists(dir / ("~" + std::string(file)))) << file;
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(InstallResourceFileTest, ResourceLookupIgnoresCase) {
    InstallResourceFile("simplified_chinese", "LNG", dir / "x.lng", true);
    EXPECT_EQ(ReadAll(dir / "x.lng"), ReadAll(PayloadFile("Simplified_Chinese.lng")));
}

// Equal versions, missing versions and types without one are replaced
// without a question, through the "~" copy that then takes the file's place.
TEST_F(InstallResourceFileTest, NotOlderFilesAreReplacedWithoutAQuestion) {
    struct Case {
        const char* file;
        std::string installed;
    } cases[] = {
        {"keac.3bs", BankWithVersion(16)},             // same version
        {"kenb.3bs", BankWithVersion(20)},             // installed 20 < new 35
        {"Kelo.exe", ReadAll(PayloadFile("Kelo.exe"))},  // same FileVersion
        {"uninstall.exe", "old bytes, no version"},   // installed version empty
        {"bass.dll", "old library"},                  // never compared
        {"english.lng", "[LangVer]\r\n2702\r\n"},      // older module installed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = c.file;
        WriteAll(dir / file, c.installed);
        InstallResourceFile(file.substr(0, file.find('.')), file.substr(file.find('.') + 1),
                            dir / file, true);
        EXPECT_EQ(ReadAll(dir / file), ReadAll(PayloadFile(file)));
        EXPECT_FALSE(Exists(dir / ("~" + file)));
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(InstallResourceFileTest, CodesTableIsReplacedWhateverItHolds) {
    ::CreateDirectoryA((dir / "language").c_str(), nullptr);
    const std::string target = dir / "language\\!codes.lng";
    WriteAll(target, "[LangVer]\r\n99999\r\n");
    InstallResourceFile("codes", "lng", target, true);
    EXPECT_EQ(ReadAll(target), ReadAll(PayloadFile("codes.lng")));
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(InstallResourceFileTest, AnOlderBankAsksAndNoKeepsTheInstalledFile) {
    const std::string target = dir / "keac.3bs";
    WriteAll(target, BankWithVersion(20));
    bool tempPresentDuringQuestion = false;
    boxes.onBox = [&](const ui::BoxCall&) { tempPresentDuringQuestion = Exists(dir / "~keac.3bs"); };
    boxes.answers = {IDNO};

    EXPECT_EQ(InstallResourceFile("keac", "3bs", target, true), FileOutcome::Kept);

    ASSERT_EQ(boxes.calls.size(), 1u);
    const ui::BoxCall& q = boxes.calls[0];
    EXPECT_EQ(q.caption, L"Sound question");
    EXPECT_EQ(q.text, platform::FromAnsi(target +
                          " file installing is of older version\r\nthan the same already "
                          "installed.\r\n\r\nDo you really want to replace existing\r\nnew file "
                          "version 20 with an older file version 16?"));
    EXPECT_EQ(q.flags, 0x42024u);
    EXPECT_FALSE(q.withLanguage);
    EXPECT_TRUE(tempPresentDuringQuestion);
    EXPECT_EQ(ReadAll(target), BankWithVersion(20));
    EXPECT_FALSE(Exists(dir / "~keac.3bs"));
}

TEST_F(InstallResourceFileTest, YesReplacesTheNewerFile) {
    const std::string target = dir / "Kelo.exe";
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "fixture_kelo_newer.exe").c_str(), target.c_str(), FALSE));
    boxes.answers = {IDYES};

    EXPECT_EQ(InstallResourceFile("Kelo", "exe", target, true), FileOutcome::Written);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.find(L"new file version 2.8.6.10 with an older file version 2.8.6.4?"),
              std::wstring::npos);
    EXPECT_EQ(ReadAll(target), ReadAll(PayloadFile("Kelo.exe")));
    EXPECT_FALSE(Exists(dir / "~Kelo.exe"));
}

TEST_F(InstallResourceFileTest, TheRussianQuestionCarriesTheRussianLanguage) {
    setup = std::make_unique<SetupFeedback>(true, 1049);
    ::CreateDirectoryA((dir / "language").c_str(), nullptr);
    const std::string target = dir / "language\\russian.lng";
    WriteAll(target, "[LangVer]\r\n2900\r\n");
    boxes.answers = {IDNO};

    InstallResourceFile("russian", "lng", target, true);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, L"\u0420\u0435\u0437\u043E\u043D\u043D\u044B\u0439 "
                                      L"\u0432\u043E\u043F\u0440\u043E\u0441");  // Резонный вопрос
    EXPECT_TRUE(boxes.calls[0].withLanguage);
    EXPECT_EQ(boxes.calls[0].language, 0x19);
    EXPECT_NE(boxes.calls[0].text.find(L" 2900 "), std::wstring::npos);
    EXPECT_EQ(boxes.calls[0].text.substr(boxes.calls[0].text.size() - 5), L"2860?");
    EXPECT_EQ(ReadAll(target), "[LangVer]\r\n2900\r\n");
}

TEST_F(InstallResourceFileTest, WithoutComparingAnOlderFileIsReplacedSilently) {
    const std::string target = dir / "keac.3bs";
    WriteAll(target, BankWithVersion(20));
    InstallResourceFile("keac", "3bs", target, false);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(ReadAll(target), ReadAll(PayloadFile("keac.3bs")));
}

// The progress window is hidden for the question and shown again, with
// empty texts, after it.
TEST_F(InstallResourceFileTest, TheProgressWindowMakesWayForTheQuestion) {
    ui::ProgressWindow& progress = ui::Progress();
    progress.Show(L"Kelo 2.8.6d.84 files copying...", L"");
    progress.SetMax(1);
    progress.SetText(platform::FromAnsi(dir / "keac.3bs"));
    WriteAll(dir / "keac.3bs", BankWithVersion(200));
    bool visibleDuringQuestion = true;
    boxes.onBox = [&](const ui::BoxCall&) { visibleDuringQuestion = ::IsWindowVisible(progress.Window()); };
    boxes.answers = {IDNO};

    InstallResourceFile("keac", "3bs", dir / "keac.3bs", true);

    EXPECT_FALSE(visibleDuringQuestion);
    EXPECT_TRUE(::IsWindowVisible(progress.Window()));
    char text[256] = "x";
    ::GetWindowTextA(progress.Window(), text, sizeof text);
    EXPECT_STREQ(text, "");
    ::GetWindowTextA(progress.Label(), text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(InstallResourceFileTest, AMissingResourceIsAFailureNotAnEmptyFile) {
    EXPECT_EQ(InstallResourceFile("nothere", "exe", dir / "nothere.exe", true), FileOutcome::Failed);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + dir / "nothere.exe"));
    EXPECT_EQ(boxes.calls[0].flags, static_cast<UINT>(ui::kErrorBoxFlags));
    EXPECT_FALSE(Exists(dir / "nothere.exe"));
}

// A read-only installed file was protected on purpose: it is not replaced,
// neither in one move nor renamed aside to a backup (which Windows would
// allow), whatever the type; the box names it and nothing is left beside it.
TEST_F(InstallResourceFileTest, AReadOnlyInstalledFileIsNotReplaced) {
    for (bool withBackup : {false, true}) {
        for (const char* file : {"Kelo.exe", "bass.dll", "keda.3bs"}) {
            SCOPED_TRACE(::testing::Message() << file << (withBackup ? " with a backup" : ""));
            boxes.calls.clear();
            const std::string name = file;
            const std::string target = dir / name;
            const std::string backup = withBackup ? dir / ("~" + name + ".undo") : std::string();
            WriteAll(target, "installed " + name);
            ASSERT_TRUE(::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));

            EXPECT_EQ(install::InstallResourceFile(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                                   target, true, setup->feedback, backup),
                      FileOutcome::Failed);

            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + target));
            EXPECT_EQ(ReadAll(target), "installed " + name);
            EXPECT_TRUE(::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);
            EXPECT_FALSE(Exists(platform::TildeName(target)));
            if (withBackup) EXPECT_FALSE(Exists(backup));
            ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// A file that another program holds open without sharing (as Windows holds
// a running program) cannot be replaced: the box names it, the installed
// file stays as it was and no "~" copy is left, whatever the type.
TEST_F(InstallResourceFileTest, ALockedInstalledFileStaysAndTheCopyGoes) {
    for (const char* file : {"Kelo.exe", "bass.dll", "keda.3bs"}) {
        SCOPED_TRACE(file);
        boxes.calls.clear();
        const std::string name = file;
        const std::string target = dir / name;
        WriteAll(target, "installed " + name);
        platform::UniqueFile lock(::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock);

        EXPECT_EQ(InstallResourceFile(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                      target, true),
                  FileOutcome::Failed);

        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + target));
        EXPECT_FALSE(Exists(platform::TildeName(target)));
        lock.reset();
        EXPECT_EQ(ReadAll(target), "installed " + name);
    }
}

// A "~" file left in the way (by an interrupted run, or put there) is
// removed, read-only or not, and the copy is made new: the installed file
// ends up with the payload's bytes and nothing of the stray one.  Windows
// refuses to overwrite a read-only or hidden file in place; Wine 8 allows
// it, so under Wine this shows the way through, not that refusal.
TEST_F(InstallResourceFileTest, AStrayTemporaryFileInTheWayIsReplaced) {
    struct Case { const char* file; DWORD attributes; const char* installed; } cases[] = {
        {"Kelo.exe", FILE_ATTRIBUTE_READONLY, "installed, no version"},
        {"bass.dll", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, "old library"},
        {"english.lng", FILE_ATTRIBUTE_NORMAL, "[LangVer]\r\n2702\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = c.file;
        const std::string target = dir / name;
        WriteAll(target, c.installed);
        const std::string stray = platform::TildeName(target);
        // Longer than any payload file's start, so that leftovers would show.
        WriteAll(stray, std::string(1 << 20, 'x'));
        ASSERT_TRUE(::SetFileAttributesA(stray.c_str(), c.attributes));

        EXPECT_EQ(InstallResourceFile(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                      target, true),
                  FileOutcome::Written);
        EXPECT_TRUE(ReadAll(target) == ReadAll(PayloadFile(name)));
        EXPECT_FALSE(Exists(stray));
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(InstallResourceFileTest, AFailedTemporaryCopyLeavesTheInstalledFile) {
    const std::string target = dir / "keda.3bs";
    WriteAll(target, "installed");
    ::CreateDirectoryA((dir / "~keda.3bs").c_str(), nullptr);  // the copy cannot be made

    InstallResourceFile("keda", "3bs", target, true);

    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't install file " + target));
    EXPECT_EQ(ReadAll(target), "installed");
}

// With a backup name, the installed file moves aside under it (no copy) and
// the new bytes take its place; a file held open by another program stays
// where it was, and no backup or copy is left.
TEST_F(InstallResourceFileTest, WithABackupTheInstalledFileWaitsBesideIt) {
    for (const char* file : {"Kelo.exe", "bass.dll", "uninstall.exe"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        const std::string target = dir / name;
        const std::string backup = dir / ("~" + name + ".undo");
        WriteAll(target, "installed " + name);
        EXPECT_EQ(install::InstallResourceFile(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                               target, true, setup->feedback, backup),
                  FileOutcome::Written);
        EXPECT_EQ(ReadAll(target), ReadAll(PayloadFile(name)));
        EXPECT_EQ(ReadAll(backup), "installed " + name);
        EXPECT_FALSE(Exists(platform::TildeName(target)));

        ::DeleteFileA(backup.c_str());
        WriteAll(target, "installed " + name);
        platform::UniqueFile lock(::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock);
        EXPECT_EQ(install::InstallResourceFile(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                               target, true, setup->feedback, backup),
                  FileOutcome::Failed);
        lock.reset();
        EXPECT_EQ(ReadAll(target), "installed " + name);
        EXPECT_FALSE(Exists(backup));
        EXPECT_FALSE(Exists(platform::TildeName(target)));
    }
    EXPECT_EQ(boxes.calls.size(), 3u);  // one "Can't install file" per held file
}

// Each failure comes with what failed and the code Windows gave, so that a
// file held open by another program is told apart from a folder in the
// way or a missing folder, though the user reads the same words for all.
// (A rename over a file held open is refused as access denied.)
TEST(InstallResourceFileFacts, AFailureCarriesItsStepAndTheWindowsCode) {
    struct Case {
        const char* what;
        const char* file;
        void (*arrange)(const TempFolder& dir, const std::string& target, platform::UniqueFile& hold);
        FileAction action;
        DWORD error;
    } cases[] = {
        // A stray copy that another program holds cannot even be opened
        // for deletion; the installed file it holds is not renamed over.
        {"the copy's name held open by another program", "Kelo.exe",
         [](const TempFolder&, const std::string& target, platform::UniqueFile& hold) {
             WriteAll(target, "installed");
             const std::string stray = platform::TildeName(target);
             WriteAll(stray, "stray");
             hold.reset(::CreateFileA(stray.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         },
         FileAction::Delete, ERROR_SHARING_VIOLATION},
        {"the installed file held open by another program", "soundon.exe",
         [](const TempFolder&, const std::string& target, platform::UniqueFile& hold) {
             WriteAll(target, "installed");
             hold.reset(::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         },
         FileAction::Replace, ERROR_ACCESS_DENIED},
        {"a folder in the file's place", "bass.dll",
         [](const TempFolder&, const std::string& target, platform::UniqueFile&) {
             ::CreateDirectoryA(target.c_str(), nullptr);
         },
         FileAction::Replace, ERROR_ACCESS_DENIED},
        {"a folder in the copy's place", "keda.3bs",
         [](const TempFolder&, const std::string& target, platform::UniqueFile&) {
             WriteAll(target, "installed");
             ::CreateDirectoryA(platform::TildeName(target).c_str(), nullptr);
         },
         FileAction::Write, ERROR_FILE_EXISTS},
        {"no folder to write into", "missing\\uninstall.exe",
         [](const TempFolder&, const std::string&, platform::UniqueFile&) {}, FileAction::Write,
         ERROR_PATH_NOT_FOUND},
        {"no such resource", "nothere.exe", [](const TempFolder&, const std::string&, platform::UniqueFile&) {},
         FileAction::CheckDigest, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string target = dir / c.file;
        platform::UniqueFile hold;
        c.arrange(dir, target, hold);
        const std::string file = target.substr(target.find_last_of('\\') + 1);
        RecordingEvents events;

        EXPECT_EQ(install::InstallResourceFile(file.substr(0, file.find('.')), file.substr(file.find('.') + 1),
                                               target, true, events),
                  FileOutcome::Failed);

        ASSERT_EQ(events.failures.size(), 1u);
        EXPECT_EQ(events.failures[0].action, c.action);
        EXPECT_EQ(events.failures[0].path, target);
        EXPECT_EQ(events.failures[0].error, c.error);
    }
}

// Events that, at the older-file question, have another handle take hold
// of the "~" copy (as a virus scanner does with each new file), without
// sharing it for deletion, for `holdMs`; then they answer Yes.
class HoldingCopyEvents final : public InstallEvents {
public:
    explicit HoldingCopyEvents(DWORD holdMs) : holdMs_(holdMs) {}
    ~HoldingCopyEvents() override {
        if (releaser_) ::WaitForSingleObject(releaser_.get(), INFINITE);
    }
    void ListStarted(std::size_t) override {}
    void ItemStarted(const std::string&) override {}
    void ItemDone(std::size_t) override {}
    void ListEnded() override {}
    bool ConfirmOlderFile(const std::string& target, const OlderCheck&) override {
        copy_.reset(::CreateFileA(platform::TildeName(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(copy_) << ::GetLastError();
        releaser_.reset(::CreateThread(nullptr, 0, &Release, this, 0, nullptr));
        return true;
    }
    void QuestionAnswered() override {}
    void Failed(const FileFailure& failure) override { failures.push_back(failure); }
    std::vector<FileFailure> failures;

private:
    static DWORD WINAPI Release(void* self) {
        auto* events = static_cast<HoldingCopyEvents*>(self);
        ::Sleep(events->holdMs_);
        events->copy_.reset();
        return 0;
    }
    DWORD holdMs_;
    platform::UniqueFile copy_;
    platform::UniqueHandle<platform::KernelHandleTraits> releaser_;
};

// The rename of the "~" copy into place waits out a short hold of the copy
// by another program; a hold longer than the retries fails the step as
// any failure does, and the installed file stays.
TEST(InstallResourceFileFacts, AShortHoldOnTheCopyIsWaitedOutALongOneFails) {
    struct Case {
        DWORD holdMs;
        FileOutcome outcome;
    } cases[] = {{1000, FileOutcome::Written}, {6000, FileOutcome::Failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdMs);
        TempFolder dir;
        const std::string target = dir / "Kelo.exe";
        ASSERT_TRUE(::CopyFileA((ProgramFolder() + "fixture_kelo_newer.exe").c_str(), target.c_str(), FALSE));
        const std::string installed = ReadAll(target);
        FileOutcome outcome;
        std::vector<FileFailure> failures;
        {
            HoldingCopyEvents events(c.holdMs);
            outcome = install::InstallResourceFile("Kelo", "exe", target, true, events);
            failures = events.failures;
        }  // the hold has ended

        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == FileOutcome::Written) {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(ReadAll(target), ReadAll(PayloadFile("Kelo.exe")));
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].action, FileAction::Replace);
            EXPECT_EQ(ReadAll(target), installed);
        }
    }
}

}  // namespace
}  // namespace kelo::install
