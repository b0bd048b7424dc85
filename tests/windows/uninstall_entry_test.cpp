#include "system/uninstall_entry.h"

#include "platform/text_codec.h"
#include "system/shortcuts.h"
#include "system/superseded_entry.h"
#include "system_test_support.h"

#include <algorithm>

namespace kelo::system {
namespace {

using namespace kelo::testing;

const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";
const char kProductKey[] = "Software\\Q's\\Kelo";
const char kRu[] = "\xCA\xE5\xEB\xEE";  // "Кело"

class ApplyRegistrationTest : public RecordedBoxesTest {
protected:
    void SetUp() override {
        RecordedBoxesTest::SetUp();
        ClearRegistry();
        for (const char* sub : {"All\\", "Desktop\\", "Me\\"})
            ::CreateDirectoryA((temp.Path() + sub).c_str(), nullptr);

        in.programName = "Kelo";
        in.installDir = temp.Path() + "Kelo Audio\\";
        in.version = "2.8.6d.84";
        in.versionMajor = 2;
        in.versionMinor = 8;
        in.makerHomePage = "https://example.test";
        in.uninstallKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
        in.startMenuDir = temp.Path() + "All\\Kelo\\";
        in.commonDesktopDir = temp.Path() + "Desktop\\";
        in.userStartMenuDirLatin = temp.Path() + "Me\\Kelo\\";
        in.userStartMenuDirDisplay = temp.Path() + "Me\\" + kRu + "\\";
        in.createDesktopShortcut = true;
        in.nameText = L"Kelo";
        in.descriptionText = L"Sound for all\r\nSecond line";
        in.uninstallText = L"Uninstall the program";
        in.dateStamp = "20270305";
    }
    void TearDown() override {
        ClearRegistry();
        RecordedBoxesTest::TearDown();
    }
    static void ClearRegistry() {
        DeleteRawTree(HKEY_LOCAL_MACHINE, kEntry);
        DeleteRawTree(HKEY_CURRENT_USER, kProductKey);
        DeleteRawTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests");
    }

    // The file installer's stand-in: the program and the uninstaller, 5048
    // bytes in all (4 KiB rounded down).  `ran` false: the list could not be
    // installed at all; `failed`: files that did not make it.
    std::function<install::FileListResult()> Installer(bool ran,
                                                       std::vector<std::string> failed = {}) {
        return [this, ran, failed] {
            ++installs;
            install::FileListResult result;
            if (!ran) return result;
            WriteFileBytes(in.installDir + "Kelo.exe", 3000);
            WriteFileBytes(in.installDir + "uninstall.exe", 2048);
            result.ran = true;
            result.failedTargets = failed;
            return result;
        };
    }
    // The entry of an earlier installation in another folder, with a value
    // that this installer does not write.
    void MakeOldEntry() {
        platform::UniqueKey old = CreateRawKey(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_64KEY);
        SetRawString(old.get(), "InstallLocation", "D:\\Old\\Kelo");
        SetRawString(old.get(), "UninstallString", "\"D:\\Old\\Kelo\\uninstall.exe\"");
        SetRawString(old.get(), "Comments", "kept");
    }
    void MakeOldGroups() {
        for (const std::string& group :
             {in.userStartMenuDirLatin, in.userStartMenuDirDisplay, in.startMenuDir}) {
            ASSERT_TRUE(::CreateDirectoryA(group.c_str(), nullptr)) << group;
            ASSERT_TRUE(::CreateDirectoryA((group + "Old").c_str(), nullptr));
            WriteFileBytes(group + "Old\\old.lnk", 10);
            WriteFileBytes(group + "Kelo 2.7.lnk", 10);
        }
    }

    platform::ComApartment com;
    TempFolder temp{"entry"};
    RegistrationInputs in;
    int installs = 0;
};

TEST_F(ApplyRegistrationTest, WritesTheEntryReplacesTheGroupsMakesTheLinksAndMeasures) {
    {
        // An entry of an earlier installation: named values are rewritten,
        // the others stay.
        platform::UniqueKey old = CreateRawKey(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_64KEY);
        SetRawString(old.get(), "DisplayName", "Kelo 2.7");
        SetRawString(old.get(), "Comments", "kept");
        DWORD size = 999;
        SetRaw(old.get(), "EstimatedSize", REG_DWORD, &size, sizeof size);
    }
    MakeOldGroups();

    const RegistrationPlan plan = PlanRegistration(in);
    const RegistrationOutcome outcome = ApplyRegistration(plan, kAccess64, Installer(true));
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_FALSE(outcome.entryFailed);
    EXPECT_TRUE(outcome.missingFiles.empty());
    EXPECT_TRUE(outcome.failedShortcuts.empty());

    // The entry, in the native view only.
    const std::string dir = in.installDir;
    struct Want { const char* name; DWORD type; std::string text; uint32_t number; } wants[] = {
        {"DisplayName", REG_SZ, "Kelo", 0},
        {"UninstallString", REG_SZ, "\"" + dir + "uninstall.exe\"", 0},
        {"DisplayIcon", REG_SZ, dir + "Kelo.exe", 0},
        {"DisplayVersion", REG_SZ, "2.8.6d.84", 0},
        {"VersionMajor", REG_DWORD, "", 2},
        {"VersionMinor", REG_DWORD, "", 8},
        {"InstallLocation", REG_SZ, dir.substr(0, dir.size() - 1), 0},
        {"InstallDate", REG_SZ, "20270305", 0},
        {"Publisher", REG_SZ, "Tamrel", 0},
        {"URLInfoAbout", REG_SZ, "https://example.test", 0},
        {"HelpLink", REG_SZ, "https://example.test/Kelo.htm", 0},
        {"URLUpdateInfo", REG_SZ, "https://example.test/Kelo.htm", 0},
        {"EstimatedSize", REG_DWORD, "", 4},
        {"Comments", REG_SZ, "kept", 0},
    };
    for (const Want& w : wants) {
        RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kEntry, w.name);
        ASSERT_TRUE(v.present) << w.name;
        EXPECT_EQ(v.type, w.type) << w.name;
        if (w.type == REG_SZ)
            EXPECT_EQ(v.Text(), w.text) << w.name;
        else
            EXPECT_EQ(v.Dword(), w.number) << w.name;
    }
    for (const char* absent : {"NoModify", "NoRepair"})
        EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, absent).present) << absent;
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_32KEY));

    // The old groups are gone; the all-users group holds only the new links.
    EXPECT_FALSE(Exists(in.userStartMenuDirLatin));
    EXPECT_FALSE(Exists(in.userStartMenuDirDisplay));
    EXPECT_EQ(FilesIn(in.startMenuDir),
              (std::vector<std::string>{"Kelo.lnk", "Uninstall the program.lnk"}));
    EXPECT_EQ(FilesIn(in.commonDesktopDir), (std::vector<std::string>{"Kelo.lnk"}));

    struct Link { std::string file, target; } links[] = {
        {in.startMenuDir + "Kelo.lnk", dir + "Kelo.exe"},
        {in.commonDesktopDir + "Kelo.lnk", dir + "Kelo.exe"},
        {in.startMenuDir + "Uninstall the program.lnk", dir + "uninstall.exe"},
    };
    for (const Link& link : links) {
        LinkProperties p = ReadLink(link.file);
        EXPECT_EQ(p.path, link.target) << link.file;
        EXPECT_EQ(p.workingFolder, dir) << link.file;
        EXPECT_EQ(p.description, "Sound for all\r\nSecond line") << link.file;
        EXPECT_EQ(p.iconFile, link.target) << link.file;
        EXPECT_EQ(p.iconIndex, 0) << link.file;
        EXPECT_EQ(p.showCommand, SW_SHOW) << link.file;
    }

    // The product's settings key of the current user is made.
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ApplyRegistrationTest, WithoutTheDesktopOptionNoDesktopLinkAndAbsentVersionsStayAbsent) {
    in.createDesktopShortcut = false;
    in.versionMajor = -1;
    in.versionMinor = -1;
    in.russianUI = true;
    ApplyRegistration(PlanRegistration(in), kAccess64, Installer(true));
    EXPECT_TRUE(FilesIn(in.commonDesktopDir).empty());
    EXPECT_EQ(FilesIn(in.startMenuDir).size(), 2u);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "VersionMajor").present);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "VersionMinor").present);
    EXPECT_EQ(ReadWideString(HKEY_LOCAL_MACHINE, kEntry, "Publisher"), L"Ормикс");
}

// The names that the list of programs shows are Unicode: a module's name of
// any script reads back as it is, whatever the system's code page, and so
// do the links named after the module's texts.
TEST_F(ApplyRegistrationTest, NamesOfAnyScriptReachTheEntryAndTheLinks) {
    const std::wstring names[] = {L"Кело", L"ケロ表", L"凯罗", L"케로"};
    for (const std::wstring& name : names) {
        in.nameText = name;
        in.uninstallText = name + L" -";
        in.descriptionText = name;
        const RegistrationOutcome outcome =
            ApplyRegistration(PlanRegistration(in), kAccess64, Installer(true));
        EXPECT_TRUE(outcome.failedShortcuts.empty());
        EXPECT_EQ(ReadWideString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName"), name);
        EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").type, static_cast<DWORD>(REG_SZ));
        for (const std::wstring& link : {platform::FromAnsi(in.startMenuDir) + name + L".lnk",
                                         platform::FromAnsi(in.startMenuDir) + name + L" -.lnk",
                                         platform::FromAnsi(in.commonDesktopDir) + name + L".lnk"}) {
            EXPECT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
            ::DeleteFileW(link.c_str());
        }
    }
}

TEST_F(ApplyRegistrationTest, FailedFileInstallationEndsAtOnceWithTheEntryWritten) {
    MakeOldGroups();
    in.fileList = "Kelo.exe;uninstall.exe;";
    const RegistrationOutcome outcome =
        ApplyRegistration(PlanRegistration(in), kAccess64, Installer(false));
    EXPECT_FALSE(outcome.Complete());
    EXPECT_FALSE(outcome.entryFailed);
    EXPECT_EQ(outcome.missingFiles, (std::vector<std::string>{in.installDir + "Kelo.exe",
                                                              in.installDir + "uninstall.exe"}));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").Text(), "Kelo");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "URLUpdateInfo").Text(),
              "https://example.test/Kelo.htm");
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").present);
    // The groups were replaced and the folders made, but nothing was linked.
    EXPECT_FALSE(Exists(in.userStartMenuDirLatin));
    EXPECT_TRUE(FilesIn(in.startMenuDir).empty());
    EXPECT_TRUE(FilesIn(in.commonDesktopDir).empty());
    // The settings key is not made.
    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
}

TEST_F(ApplyRegistrationTest, AnInstallFolderThatIsGoneAtTheEndGetsNoSize) {
    ApplyRegistration(PlanRegistration(in), kAccess64, [this] {
        in.installDir = temp.Path() + "elsewhere\\";  // the plan keeps the old folder
        install::FileListResult result;
        result.ran = ::RemoveDirectoryA((temp.Path() + "Kelo Audio").c_str()) != 0;
        return result;
    });
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").present);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").present);
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
}

// An entry that cannot be written (no administrator rights): nothing else is
// touched, the settings key is opened, and the outcome names the entry and
// every file of the list as not installed.
TEST_F(ApplyRegistrationTest, AnEntryThatCannotBeWrittenEndsBeforeAnythingElse) {
    in.fileList = "Kelo.exe;";
    struct Case { const char* what; bool readOnlyRegistry; bool volatileParent; } cases[] = {
        {"key cannot be opened", false, true},
        {"key opened without write access", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearRegistry();
        MakeOldGroups();
        installs = 0;
        RegistrationPlan plan = PlanRegistration(in);
        if (c.volatileParent) {
            // A volatile key takes no lasting subkey, so the entry cannot be created.
            CreateRawKey(HKEY_LOCAL_MACHINE, "Software\\KeloTests\\Volatile", KEY_WOW64_64KEY,
                         REG_OPTION_VOLATILE);
            plan.uninstallKey = "Software\\KeloTests\\Volatile\\Kelo";
        }
        const REGSAM access = c.readOnlyRegistry ? KEY_READ | KEY_WOW64_64KEY : kAccess64;

        const RegistrationOutcome outcome = ApplyRegistration(plan, access, Installer(true));

        EXPECT_TRUE(outcome.entryFailed);
        EXPECT_EQ(outcome.missingFiles, (std::vector<std::string>{in.installDir + "Kelo.exe"}));
        EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, plan.uninstallKey, "DisplayName").present);
        EXPECT_EQ(installs, 0);
        EXPECT_TRUE(Exists(in.userStartMenuDirLatin + "Old\\old.lnk"));
        EXPECT_TRUE(Exists(in.startMenuDir + "Kelo 2.7.lnk"));
        EXPECT_FALSE(Exists(in.installDir));
        EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
        EXPECT_TRUE(boxes.empty());

        for (const std::string& group :
             {in.userStartMenuDirLatin, in.userStartMenuDirDisplay, in.startMenuDir})
            DeleteFolderTree(group);
    }
}

// A move to another folder whose files do not all arrive: the entry still
// names the old folder, the old groups stay, no shortcut is made, and the
// outcome names the missing file.
TEST_F(ApplyRegistrationTest, AFailedMoveLeavesTheOldEntryAndGroups) {
    MakeOldEntry();
    MakeOldGroups();
    in.installDirChanged = true;
    const RegistrationOutcome outcome =
        ApplyRegistration(PlanRegistration(in), kAccess64, Installer(true, {in.installDir + "Kelo.exe"}));

    EXPECT_FALSE(outcome.Complete());
    EXPECT_FALSE(outcome.entryFailed);
    EXPECT_EQ(outcome.missingFiles, (std::vector<std::string>{in.installDir + "Kelo.exe"}));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "InstallLocation").Text(), "D:\\Old\\Kelo");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "UninstallString").Text(),
              "\"D:\\Old\\Kelo\\uninstall.exe\"");
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").present);
    EXPECT_TRUE(Exists(in.userStartMenuDirLatin + "Old\\old.lnk"));
    EXPECT_TRUE(Exists(in.startMenuDir + "Kelo 2.7.lnk"));
    EXPECT_TRUE(FilesIn(in.commonDesktopDir).empty());
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
    EXPECT_TRUE(boxes.empty());
}

// The same move with every file in place: only now is the entry rewritten
// for the new folder and are the old groups replaced by the new links.
TEST_F(ApplyRegistrationTest, ACompleteMoveThenWritesTheEntryAndReplacesTheGroups) {
    MakeOldEntry();
    MakeOldGroups();
    in.installDirChanged = true;
    bool entryWrittenBeforeFiles = true;
    const RegistrationOutcome outcome = ApplyRegistration(PlanRegistration(in), kAccess64, [&] {
        entryWrittenBeforeFiles = ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").present;
        return Installer(true)();
    });

    EXPECT_TRUE(outcome.Complete());
    EXPECT_FALSE(entryWrittenBeforeFiles);
    const std::string dir = in.installDir;
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "InstallLocation").Text(), dir.substr(0, dir.size() - 1));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").Text(), "Kelo");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").Dword(), 4u);
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "Comments").Text(), "kept");
    EXPECT_FALSE(Exists(in.userStartMenuDirLatin));
    EXPECT_EQ(FilesIn(in.startMenuDir),
              (std::vector<std::string>{"Kelo.lnk", "Uninstall the program.lnk"}));
    EXPECT_EQ(FilesIn(in.commonDesktopDir), (std::vector<std::string>{"Kelo.lnk"}));
}

// A link that cannot be saved is named in the outcome; the installation is
// complete all the same and the other links are made.
TEST_F(ApplyRegistrationTest, AShortcutThatCannotBeMadeIsNamedButDoesNotFailTheInstallation) {
    in.commonDesktopDir = temp.Path() + "NoSuchDesktop\\";
    const RegistrationOutcome outcome =
        ApplyRegistration(PlanRegistration(in), kAccess64, Installer(true));
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(outcome.failedShortcuts,
              (std::vector<std::wstring>{platform::FromAnsi(in.commonDesktopDir) + L"Kelo.lnk"}));
    EXPECT_EQ(FilesIn(in.startMenuDir).size(), 2u);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").present);
}

// After an installation, an older version's 32-bit entry goes only when it
// names the prepared folder; one of another folder, or one that names none
// for sure, stays, and outside the native view of 64-bit Windows nothing is
// looked at (the 32-bit path may lead to the entry just written).
TEST(SupersededEntry, OnlyThe32BitEntryOfThePreparedFolderGoes) {
    TempFolder temp{"superseded"};
    const std::string prepared = temp.Path() + "Kelo\\", other = temp.Path() + "Kelo Old\\";
    ASSERT_TRUE(::CreateDirectoryA(prepared.c_str(), nullptr));
    const std::string entries = "Software\\KeloSupersededTests\\";
    const std::string wowEntry = "Software\\WOW6432Node\\KeloSupersededTests\\Kelo";
    platform::ScopeExit clean([] { DeleteRawTree(HKEY_LOCAL_MACHINE, "Software\\WOW6432Node\\KeloSupersededTests"); });
    auto arrange = [&](const std::string& command) {
        DeleteRawTree(HKEY_LOCAL_MACHINE, wowEntry);
        if (!command.empty()) SetRawString(CreateRawKey(HKEY_LOCAL_MACHINE, wowEntry, KEY_WOW64_64KEY).get(), "UninstallString", command);
    };
    struct Case { std::string command; REGSAM access; SupersededEntry want; bool stays; } cases[] = {
        {"\"" + prepared + "uninstall.exe\"", kAccess64, SupersededEntry::Removed, false},
        {"\"" + other + "uninstall.exe\"", kAccess64, SupersededEntry::Kept, true},
        {"uninstall.exe", kAccess64, SupersededEntry::Kept, true},
        {"", kAccess64, SupersededEntry::None, false},
        {"\"" + prepared + "uninstall.exe\"", kAccess32, SupersededEntry::None, true},
    };
    for (const Case& c : cases) {
        arrange(c.command);
        EXPECT_EQ(RemoveSupersededWow32Entry(c.access, entries, "Kelo", prepared), c.want) << c.command;
        EXPECT_EQ(KeyPresent(HKEY_LOCAL_MACHINE, wowEntry), c.stays) << c.command;
    }
}

}  // namespace
}  // namespace kelo::system
