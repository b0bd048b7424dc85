#include "system/uninstall_entry.h"

#include "platform/path_helpers.h"
#include "platform/random.h"
#include "platform/text_codec.h"
#include "platform/user_sid.h"
#include "system/install_journal.h"
#include "system/shortcuts.h"
#include "system/superseded_entry.h"
#include "system/undo.h"
#include "system_test_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

namespace kelo::system {
namespace {

using namespace kelo::testing;

const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";
const char kProductKey[] = "Software\\Q's\\Kelo";
const char kRu[] = "\xCA\xE5\xEB\xEE";  // "Кело"

// The names in a folder that must still be there: one that is gone lists as
// such, so that "no link left in it" never passes because the folder went.
std::vector<std::string> NamesIn(const std::string& folder) {
    if (!Exists(folder)) return {"(no such folder: " + folder + ")"};
    return FilesIn(folder);
}

class ApplyRegistrationTest : public RecordedBoxesTest {
protected:
    void SetUp() override {
        RecordedBoxesTest::SetUp();
        ClearRegistry();
        for (const char* sub : {"All\\", "Desktop\\", "Me\\", "Startup\\", "Kelo Audio\\"})
            ::CreateDirectoryA((temp.Path() + sub).c_str(), nullptr);

        in.programName = "Kelo";
        in.installDir = temp.Path() + "Kelo Audio\\";
        in.version = "2.8.6d.84";
        in.versionMajor = 2;
        in.versionMinor = 8;
        in.makerHomePage = "https://example.test";
        in.uninstallKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
        in.fileList = "Kelo.exe;uninstall.exe;";
        in.createDesktopShortcut = true;
        // An existing folder outside Program Files: every run begins by
        // securing it (here a folder only its administrator may change).
        in.secureInstallDir = true;
        in.nameText = L"Kelo";
        in.descriptionText = L"Sound for all\r\nSecond line";
        in.uninstallText = L"Uninstall the program";
        in.dateStamp = "20270305";
    }
    void TearDown() override {
        ClearRegistry();
        RecordedBoxesTest::TearDown();
    }
    void ClearRegistry() {
        DeleteRawTree(HKEY_LOCAL_MACHINE, kEntry);
        DeleteRawTree(HKEY_CURRENT_USER, kProductKey);
        DeleteRawTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests");
        DeleteRawTree(HKEY_LOCAL_MACHINE, kJournalKey);
        platform::UniqueKey layers = CreateRawKey(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, KEY_WOW64_64KEY);
        for (const std::string& dir : {temp.Path() + "Kelo Audio\\", temp.Path() + "New\\"})
            ::RegDeleteValueA(layers.get(), (dir + "Kelo.exe").c_str());
    }

    // The file installer's stand-in, as the real one behaves: a new file is
    // written; an installed one moves to its backup first; file `failAt`
    // cannot be written and stays as it was.  The program has 3000 bytes,
    // every other file 2048 (5048 in all, 4 KiB rounded down).
    FileSteps Files(const RegistrationPlan& plan, std::optional<std::size_t> failAt = std::nullopt) {
        FileSteps files;
        files.begin = [](std::size_t) {};
        files.end = [] {};
        files.install = [this, &plan, failAt](std::size_t index, const std::string& backup) {
            ++installs;
            if (failAt == index) return false;
            const std::string& target = plan.fileTargets[index];
            if (!backup.empty() && !::MoveFileExA(target.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING))
                return false;
            WriteFileBytes(target, target.find("Kelo.exe") != std::string::npos ? 3000 : 2048);
            return true;
        };
        return files;
    }
    // The plan of `in`, with the shell folders below as Windows gives them (UTF-16).
    RegistrationPlan Plan() {
        in.startMenuDir = platform::FromAnsi(startMenu);
        in.commonDesktopDir = platform::FromAnsi(desktop);
        in.userStartMenuDirLatin = platform::FromAnsi(userLatin);
        in.userStartMenuDirDisplay = platform::FromAnsi(userDisplay);
        in.startupDir = platform::FromAnsi(startup);
        return PlanRegistration(in);
    }
    // A run as the completion makes it, its committed journal closed at the end.
    RegistrationOutcome Apply(const RegistrationPlan& plan, std::optional<std::size_t> failAt = std::nullopt,
                              REGSAM access = platform::kAccess64) {
        const RegistrationOutcome outcome = ApplyRegistration(plan, access, Files(plan, failAt));
        if (outcome.committed) {
            EXPECT_TRUE(CloseCommittedRun(access));
        }
        return outcome;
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
             {userLatin, userDisplay, startMenu}) {
            ASSERT_TRUE(::CreateDirectoryA(group.c_str(), nullptr)) << group;
            ASSERT_TRUE(::CreateDirectoryA((group + "Old").c_str(), nullptr));
            WriteFileBytes(group + "Old\\old.lnk", 10);
            WriteFileBytes(group + "Kelo 2.7.lnk", 10);
        }
    }

    // An earlier installation in the same folder: its files, its entry, its
    // mark, its groups and links, and the user's Startup link.
    void MakeEarlierInstallation() {
        {
            platform::UniqueKey old = CreateRawKey(HKEY_LOCAL_MACHINE, kEntry, KEY_WOW64_64KEY);
            SetRawString(old.get(), "DisplayName", "Kelo 2.7");
            SetRawString(old.get(), "InstallLocation", platform::StripBackslash(in.installDir));
            SetRawString(old.get(), "Comments", "kept");
            DWORD size = 999;
            SetRaw(old.get(), "EstimatedSize", REG_DWORD, &size, sizeof size);
            platform::UniqueKey layers = CreateRawKey(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, KEY_WOW64_64KEY);
            SetRawString(layers.get(), in.installDir + "Kelo.exe", "OLD LAYER");
        }
        MakeOldGroups();
        WriteText(in.installDir + "Kelo.exe", "old program");
        WriteText(in.installDir + "uninstall.exe", "prepared uninstaller");
        WriteText(desktop + "Kelo.lnk", "old desktop link");
        WriteText(startup + "Kelo.lnk", "the user's Startup link");
        // As the completion finds it.
        in.previousInstallation = true;
    }
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Everything a run may touch, as names and bytes: the files and folders
    // below the test's folder, the entry's values, the mark, the product's
    // settings key and the journal.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> state;
        Walk(temp.Path(), state);
        for (const char* name : {"DisplayName", "UninstallString", "DisplayIcon", "DisplayVersion", "VersionMajor",
                                 "VersionMinor", "InstallLocation", "InstallDate", "Publisher", "URLInfoAbout",
                                 "HelpLink", "URLUpdateInfo", "EstimatedSize", "Comments"}) {
            RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kEntry, name);
            if (v.present) state[std::string("entry ") + name] = std::to_string(v.type) + ":" + v.Text();
        }
        state["entry key"] = KeyPresent(HKEY_LOCAL_MACHINE, kEntry) ? "yes" : "no";
        for (const std::string& dir : {temp.Path() + "Kelo Audio\\", temp.Path() + "New\\"}) {
            RawValue mark = ReadRaw(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, dir + "Kelo.exe");
            if (mark.present) state["mark " + dir] = mark.Text();
        }
        state["journal"] = KeyPresent(HKEY_LOCAL_MACHINE, kJournalKey) ? "yes" : "no";
        return state;
    }
    static void Walk(const std::string& folder, std::map<std::string, std::string>& state) {
        WIN32_FIND_DATAA data;
        HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                state[folder + name + "\\"] = "folder";
                Walk(folder + name + "\\", state);
            } else {
                std::ifstream file(folder + name, std::ios::binary);
                state[folder + name] = {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            }
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
    }

    platform::ComApartment com;
    TempFolder temp{"entry"};
    RegistrationInputs in;
    // The shell folders, in the system's code page as the test makes them.
    std::string startMenu = temp.Path() + "All\\Kelo\\";
    std::string desktop = temp.Path() + "Desktop\\";
    std::string userLatin = temp.Path() + "Me\\Kelo\\";
    std::string userDisplay = temp.Path() + "Me\\" + kRu + "\\";
    std::string startup = temp.Path() + "Startup\\";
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

    WriteText(startup + "Kelo.lnk", "the user's Startup link");
    WriteText(in.installDir + "Kelo.exe", "old program");

    const RegistrationPlan plan = Plan();
    const RegistrationOutcome outcome = Apply(plan);
    EXPECT_EQ(installs, 2);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(outcome.failedShortcuts.empty());
    EXPECT_FALSE(outcome.startupFailed);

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
    EXPECT_FALSE(Exists(userLatin));
    EXPECT_FALSE(Exists(userDisplay));
    EXPECT_EQ(NamesIn(startMenu),
              (std::vector<std::string>{"Kelo.lnk", "Uninstall the program.lnk"}));
    EXPECT_EQ(NamesIn(desktop), (std::vector<std::string>{"Kelo.lnk"}));

    struct Link { std::string file, target; } links[] = {
        {startMenu + "Kelo.lnk", dir + "Kelo.exe"},
        {desktop + "Kelo.lnk", dir + "Kelo.exe"},
        {startMenu + "Uninstall the program.lnk", dir + "uninstall.exe"},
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

    // The product's settings key of the current user is made, the program
    // marked, the Startup link gone; no backup, copy or journal is left.
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, dir + "Kelo.exe").Text(), "DisableNXShowUI");
    EXPECT_EQ(NamesIn(startup), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(in.installDir), (std::vector<std::string>{"Kelo.exe", "uninstall.exe"}));
    EXPECT_TRUE(NamesIn(temp.Path() + "All\\").size() == 1u);  // the group, and no backup of it
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kJournalKey));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ApplyRegistrationTest, WithoutTheDesktopOptionNoDesktopLinkAndAbsentVersionsStayAbsent) {
    in.createDesktopShortcut = false;
    in.versionMajor = -1;
    in.versionMinor = -1;
    in.russianUI = true;
    Apply(Plan());
    EXPECT_EQ(NamesIn(desktop), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(startMenu).size(), 2u);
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
            Apply(Plan());
        EXPECT_TRUE(outcome.failedShortcuts.empty());
        EXPECT_EQ(ReadWideString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName"), name);
        EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").type, static_cast<DWORD>(REG_SZ));
        for (const std::wstring& link : {platform::FromAnsi(startMenu) + name + L".lnk",
                                         platform::FromAnsi(startMenu) + name + L" -.lnk",
                                         platform::FromAnsi(desktop) + name + L".lnk"}) {
            EXPECT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
            ::DeleteFileW(link.c_str());
        }
    }
}

// An upgrade in the same folder whose k-th program file cannot be written,
// for every k: the file's failure ends the list, and afterwards the folder,
// the entry, the mark, the links and the Startup link are byte for byte as
// before; no backup, "~" copy or journal is left.
TEST_F(ApplyRegistrationTest, AnUpgradeFailingAtAnyFileIsUndoneByteForByte) {
    in.fileList = "bass.dll;uninstall.exe;Kelo.exe;keac.3bs;";
    MakeEarlierInstallation();
    WriteText(in.installDir + "keac.3bs", "old bank");
    const RegistrationPlan plan = Plan();
    const std::map<std::string, std::string> before = Snapshot();
    for (std::size_t k = 0; k < plan.fileTargets.size(); ++k) {
        SCOPED_TRACE(plan.fileTargets[k]);
        installs = 0;
        const RegistrationOutcome outcome = Apply(plan, k);
        EXPECT_FALSE(outcome.Complete());
        EXPECT_TRUE(outcome.rolledBack);
        EXPECT_FALSE(outcome.undoIncomplete);
        EXPECT_TRUE(outcome.previousKept);
        EXPECT_EQ(outcome.failed, plan.fileTargets[k]);
        EXPECT_EQ(installs, static_cast<int>(k + 1));  // no file after the failing one
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(boxes.empty());
}

// A fresh install that fails at its second file leaves nothing of the
// completion: no entry, no mark, no link, no group, no file; the folder that
// preparation made stays, as after a Cancel, with the uninstaller it wrote,
// which is no earlier installation that was kept.
TEST_F(ApplyRegistrationTest, AFreshInstallThatFailsLeavesNothing) {
    WriteText(in.installDir + "uninstall.exe", "prepared uninstaller");
    const std::map<std::string, std::string> before = Snapshot();
    const RegistrationPlan plan = Plan();
    const RegistrationOutcome outcome = Apply(plan, 1);
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_FALSE(outcome.previousKept);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kEntry));
}

// An entry that cannot be written (no lasting subkey under a volatile key),
// or a registry that refuses every write (no administrator rights): the run
// ends at the first refused write, nothing else is touched, and what was
// written before it is taken back.
TEST_F(ApplyRegistrationTest, ARefusedRegistryWriteEndsTheRunAndIsUndone) {
    MakeOldGroups();
    WriteText(startup + "Kelo.lnk", "the user's Startup link");
    struct Case { const char* what; bool volatileParent; std::string failed; } cases[] = {
        {"the entry's key cannot be created", true,
         "HKEY_LOCAL_MACHINE\\Software\\KeloTests\\Volatile\\Kelo\\DisplayName"},
        {"nothing may be written", false,
         std::string("HKEY_LOCAL_MACHINE\\") + product::kAppCompatLayersKey + "\\" + in.installDir + "Kelo.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installs = 0;
        RegistrationPlan plan = Plan();
        if (c.volatileParent) {
            // A volatile key takes no lasting subkey, so the entry cannot be created.
            CreateRawKey(HKEY_LOCAL_MACHINE, "Software\\KeloTests\\Volatile", KEY_WOW64_64KEY, REG_OPTION_VOLATILE);
            plan.uninstallKey = "Software\\KeloTests\\Volatile\\Kelo";
        }
        const REGSAM access = c.volatileParent ? platform::kAccess64 : KEY_READ | KEY_WOW64_64KEY;
        const std::map<std::string, std::string> before = Snapshot();
        const RegistrationOutcome outcome = Apply(plan, std::nullopt, access);

        EXPECT_TRUE(outcome.rolledBack);
        EXPECT_FALSE(outcome.undoIncomplete);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(installs, 0);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, plan.uninstallKey, "DisplayName").present);
    }
    EXPECT_TRUE(boxes.empty());
}

// A move to another folder whose last file fails: the old installation's
// entry and groups, its links and the Startup link are as before; the new
// folder's mark and links are gone, and so are its files.
TEST_F(ApplyRegistrationTest, AFailedMoveLeavesTheOldInstallationAsItWas) {
    MakeEarlierInstallation();
    in.installDir = temp.Path() + "New\\";
    in.installDirChanged = true;
    const RegistrationPlan plan = Plan();
    const std::map<std::string, std::string> before = Snapshot();
    const RegistrationOutcome outcome = Apply(plan, plan.fileTargets.size() - 1);

    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_TRUE(outcome.previousKept);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Exists(in.installDir));
    EXPECT_TRUE(boxes.empty());
}

// The same move with every file in place: only now is the entry rewritten
// for the new folder and are the old groups replaced by the new links.
TEST_F(ApplyRegistrationTest, ACompleteMoveThenWritesTheEntryAndReplacesTheGroups) {
    MakeOldEntry();
    MakeOldGroups();
    in.installDir = temp.Path() + "New\\";
    in.installDirChanged = true;
    const RegistrationPlan plan = Plan();
    bool entryWrittenBeforeFiles = true;
    FileSteps files = Files(plan);
    auto install = files.install;
    files.install = [&](std::size_t index, const std::string& backup) {
        entryWrittenBeforeFiles = ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").present;
        return install(index, backup);
    };
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files);

    EXPECT_TRUE(outcome.Complete());
    EXPECT_FALSE(entryWrittenBeforeFiles);
    const std::string dir = in.installDir;
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "InstallLocation").Text(), dir.substr(0, dir.size() - 1));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").Text(), "Kelo");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").Dword(), 4u);
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "Comments").Text(), "kept");
    EXPECT_FALSE(Exists(userLatin));
    EXPECT_EQ(NamesIn(startMenu),
              (std::vector<std::string>{"Kelo.lnk", "Uninstall the program.lnk"}));
    EXPECT_EQ(NamesIn(desktop), (std::vector<std::string>{"Kelo.lnk"}));
    EXPECT_EQ(NamesIn(temp.Path() + "Me\\"), std::vector<std::string>{});  // no backup of a group is left
}

// A link that cannot be saved is named in the outcome; the installation is
// complete all the same, the other links are made, and a link that was
// there before stays.
TEST_F(ApplyRegistrationTest, AShortcutThatCannotBeMadeIsNamedButDoesNotFailTheInstallation) {
    desktop = temp.Path() + "NoSuchDesktop\\";
    const RegistrationOutcome outcome = Apply(Plan());
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(outcome.failedShortcuts,
              (std::vector<std::wstring>{platform::FromAnsi(desktop) + L"Kelo.lnk"}));
    EXPECT_EQ(NamesIn(startMenu).size(), 2u);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").present);
}

// A user's profile named in a script that the system's code page (1252
// here) cannot spell: the Startup link and the user's old group there go,
// and nothing of them is left once the run has succeeded.
TEST_F(ApplyRegistrationTest, TheUsersFoldersInAnyScriptLoseTheLinkAndTheOldGroup) {
    const std::wstring profile = platform::FromAnsi(temp.Path()) + L"\u30C6\u30B9\u30C8\\";  // テスト
    // The test's folder is emptied through the A functions, which cannot
    // name this one.
    std::ignore = DeleteFolderTree(profile);
    platform::ScopeExit remove([&] { std::ignore = DeleteFolderTree(profile); });
    for (const std::wstring& folder : {profile, profile + L"Startup\\", profile + L"Programs\\",
                                       profile + L"Programs\\Kelo\\"})
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    for (const std::wstring& file : {profile + L"Startup\\Kelo.lnk", profile + L"Programs\\Kelo\\Kelo 2.7.lnk"})
        platform::UniqueFile(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    in.startupDir = profile + L"Startup\\";
    in.userStartMenuDirLatin = profile + L"Programs\\Kelo\\";
    in.userStartMenuDirDisplay = profile + L"Programs\\\u041A\u0435\u043B\u043E\\";
    in.startMenuDir = platform::FromAnsi(startMenu);
    in.commonDesktopDir = platform::FromAnsi(desktop);

    const RegistrationOutcome outcome = Apply(PlanRegistration(in));
    EXPECT_TRUE(outcome.Complete());
    EXPECT_FALSE(outcome.startupFailed);
    auto exists = [](const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; };
    EXPECT_FALSE(exists(profile + L"Startup\\Kelo.lnk"));
    EXPECT_FALSE(exists(profile + L"Programs\\Kelo"));
    // No backup of either is left beside them.
    EXPECT_FALSE(exists(profile + L"Startup\\~Kelo.lnk.undo"));
    EXPECT_FALSE(exists(profile + L"Programs\\~Kelo.undo"));
    EXPECT_TRUE(exists(profile + L"Programs"));
}

// The Startup link's warning comes when its step fails, before any program
// file is installed; so it does for a Startup folder that could not be read.
TEST_F(ApplyRegistrationTest, TheStartupWarningComesBeforeAnyFile) {
    in.startupUnreadable = true;
    startup.clear();
    const RegistrationPlan plan = Plan();
    int warnings = 0;
    std::vector<int> warningsAtFiles;
    FileSteps files = Files(plan);
    auto install = files.install;
    files.install = [&](std::size_t index, const std::string& backup) {
        warningsAtFiles.push_back(warnings);
        return install(index, backup);
    };
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files, [&] { ++warnings; });
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(outcome.startupFailed);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(warningsAtFiles, (std::vector<int>{1, 1}));
}

// A Startup link that cannot be looked at (here a name Windows refuses) is
// not taken blind: the step is skipped, and the user hears of it at once,
// as of a Startup folder that could not be read.
TEST_F(ApplyRegistrationTest, AStartupLinkThatCannotBeLookedAtIsToldAtOnce) {
    startup = temp.Path() + "St|art\\";
    const RegistrationPlan plan = Plan();
    ASSERT_FALSE(plan.startupLink.empty());
    ASSERT_EQ(::GetFileAttributesW(plan.startupLink.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    int warnings = 0;
    std::vector<int> warningsAtFiles;
    FileSteps files = Files(plan);
    auto install = files.install;
    files.install = [&](std::size_t index, const std::string& backup) {
        warningsAtFiles.push_back(warnings);
        return install(index, backup);
    };
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files, [&] { ++warnings; });
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(outcome.startupFailed);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(warningsAtFiles, (std::vector<int>{1, 1}));
    if (outcome.committed) {
        EXPECT_TRUE(CloseCommittedRun(platform::kAccess64));
    }
}

// A user's Programs folder that could not be read: the old groups there
// cannot be looked for, and the outcome says so; the rest is done.
TEST_F(ApplyRegistrationTest, AnUnreadableProgramsFolderIsToldNotSilent) {
    in.userProgramsUnreadable = true;
    userLatin.clear();
    userDisplay.clear();
    const RegistrationOutcome outcome = Apply(Plan());
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(outcome.userGroupsUnreadable);
}

// On a move, the language folder that cannot be made (a file holds its name)
// fails as the files would: nothing is installed, everything is undone, and
// the outcome names the folder; the file is not taken for the folder.
TEST_F(ApplyRegistrationTest, ALanguageFolderThatCannotBeMadeEndsAMove) {
    MakeEarlierInstallation();
    in.installDir = temp.Path() + "New\\";
    in.installDirChanged = true;
    in.fileList = "codes.lng;Kelo.exe;";
    ASSERT_TRUE(::CreateDirectoryA(in.installDir.c_str(), nullptr));
    WriteText(in.installDir + "language", "not a folder");
    const RegistrationPlan plan = Plan();
    const std::map<std::string, std::string> before = Snapshot();
    const RegistrationOutcome outcome = Apply(plan);
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_TRUE(outcome.folderFailed);
    EXPECT_FALSE(outcome.undoIncomplete);
    EXPECT_EQ(outcome.failed, in.installDir + "language\\");
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FilesIn(in.installDir), (std::vector<std::string>{"language"}));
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
        {"\"" + prepared + "uninstall.exe\"", platform::kAccess64, SupersededEntry::Removed, false},
        {"\"" + other + "uninstall.exe\"", platform::kAccess64, SupersededEntry::Kept, true},
        {"uninstall.exe", platform::kAccess64, SupersededEntry::Kept, true},
        {"", platform::kAccess64, SupersededEntry::None, false},
        {"\"" + prepared + "uninstall.exe\"", platform::kAccess32, SupersededEntry::None, true},
    };
    for (const Case& c : cases) {
        arrange(c.command);
        EXPECT_EQ(RemoveSupersededWow32Entry(c.access, entries, "Kelo", prepared), c.want) << c.command;
        EXPECT_EQ(KeyPresent(HKEY_LOCAL_MACHINE, wowEntry), c.stays) << c.command;
    }
}

struct CutOff {};

// A run cut off at any step leaves its journal; the next start's recovery
// undoes it to the state before, removes the journal, and a second recovery
// finds nothing to do.
TEST_F(ApplyRegistrationTest, ARunCutOffAtAnyStepIsUndoneByTheNextStart) {
    MakeEarlierInstallation();
    const RegistrationPlan plan = Plan();
    const std::map<std::string, std::string> before = Snapshot();
    for (std::size_t k = 0; k < plan.fileTargets.size(); ++k) {
        SCOPED_TRACE(plan.fileTargets[k]);
        FileSteps files = Files(plan);
        auto install = files.install;
        files.install = [&](std::size_t index, const std::string& backup) {
            if (index == k) {
                // Cut off half way: the installed file is already aside.
                if (!backup.empty()) ::MoveFileExA(plan.fileTargets[index].c_str(), backup.c_str(), 0);
                throw CutOff{};
            }
            return install(index, backup);
        };
        EXPECT_THROW(ApplyRegistration(plan, platform::kAccess64, files), CutOff);
        ASSERT_EQ(FindJournal(platform::kAccess64).state, JournalState::Readable);
        EXPECT_NE(Snapshot(), before);

        EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::Undone);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::NothingToDo);
    }
}

// A journal that cannot be read is no reason to act: it stays, nothing it
// may name is touched, no installation begins while it is there, and the
// uninstaller sees it too.
TEST_F(ApplyRegistrationTest, AnUnreadableJournalIsKeptAndNothingIsDone) {
    MakeEarlierInstallation();
    {
        platform::UniqueKey journal = CreateRawKey(HKEY_LOCAL_MACHINE, kJournalKey, KEY_WOW64_64KEY);
        SetRawString(journal.get(), "0000", "not a record");
    }
    const std::map<std::string, std::string> before = Snapshot();
    EXPECT_EQ(FindJournal(platform::kAccess64).state, JournalState::Unreadable);
    EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::Unreadable);
    EXPECT_EQ(Snapshot(), before);

    const RegistrationOutcome outcome = Apply(Plan());
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_EQ(outcome.failed, std::string("HKEY_LOCAL_MACHINE\\") + kJournalKey);
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(Snapshot(), before);
}

// The tag that the next run draws for its backup names, the generator
// seeded so that the run draws it again.
uint32_t NextRunsTag() {
    platform::SeedRandom(20270305);
    const uint32_t tag = platform::RandomBelow(0xFFFFFFFFu) ^ ::GetCurrentProcessId();
    platform::SeedRandom(20270305);
    return tag;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Backups of an earlier run that could not be deleted (their program still
// ran; a Start-menu group held open) wait for the restart under the names
// that run gave them.  A later run neither takes such a name for its own
// backup nor takes such a leftover for its own, whether it succeeds or is
// undone, and its undo never stops on one: the names the old layout gave and
// the very names this run would draw first are all in the way here.
TEST_F(ApplyRegistrationTest, AStaleBackupOfAnEarlierRunIsNeverTakenForThisRunsOwn) {
    MakeEarlierInstallation();
    const std::string program = in.installDir + "Kelo.exe";
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "undone" : "succeeded");
        WriteText(program, "old program");
        const uint32_t tag = NextRunsTag();
        const std::vector<std::string> staleFiles = {
            in.installDir + "~Kelo.exe.undo",
            platform::ToAnsi(BackupName(platform::FromAnsi(program), tag)).value(),
            platform::ToAnsi(BackupName(platform::FromAnsi(desktop + "Kelo.lnk"), tag)).value(),
        };
        const std::vector<std::string> staleGroups = {
            temp.Path() + "Me\\~Kelo.undo\\",
            platform::ToAnsi(BackupName(platform::FromAnsi(userLatin), tag)).value() + "\\",
        };
        std::vector<platform::UniqueFile> held;
        for (const std::string& stale : staleFiles) {
            WriteText(stale, "two versions old");
            // Held as a running program holds its file: neither deleted nor replaced.
            held.emplace_back(::CreateFileA(stale.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held.back()) << stale;
        }
        for (const std::string& group : staleGroups) {
            ASSERT_TRUE(::CreateDirectoryA(group.c_str(), nullptr)) << group;
            WriteText(group + "old.lnk", "two versions old");
        }
        const RegistrationPlan plan = Plan();
        const std::map<std::string, std::string> before = Snapshot();

        const RegistrationOutcome outcome = Apply(plan, fails ? std::optional<std::size_t>(plan.fileTargets.size() - 1)
                                                              : std::nullopt);
        EXPECT_EQ(outcome.rolledBack, fails);
        EXPECT_FALSE(outcome.undoIncomplete);
        EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kJournalKey));
        if (fails) {
            EXPECT_EQ(Snapshot(), before);
        } else {
            EXPECT_EQ(ReadText(program).size(), 3000u);
            EXPECT_FALSE(Exists(userLatin));
        }
        for (const std::string& stale : staleFiles) EXPECT_EQ(ReadText(stale), "two versions old") << stale;
        for (const std::string& group : staleGroups) EXPECT_EQ(ReadText(group + "old.lnk"), "two versions old") << group;

        held.clear();
        for (const std::string& stale : staleFiles) ::DeleteFileA(stale.c_str());
        for (const std::string& group : staleGroups) {
            ::DeleteFileA((group + "old.lnk").c_str());
            ::RemoveDirectoryA(group.c_str());
        }
    }
}

// A name or text that the system's code page cannot spell comes back after
// a rollback as it was, and so does a value of any type: the undo saves and
// restores through the W functions.
TEST_F(ApplyRegistrationTest, ValuesInAnyScriptAreUndoneAsTheyWere) {
    MakeEarlierInstallation();
    const std::wstring name = L"\u041A\u0435\u043B\u043E \u97F3\u697D 2.7";  // Кело 音楽 2.7
    const std::wstring publisher = L"\u041E\u0440\u043C\u0438\u043A\u0441";  // Ормикс
    std::optional<platform::RegistryKey> entry =
        platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, kEntry, platform::kAccess64).key;
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->WriteWide(L"DisplayName", REG_SZ, name.c_str(), static_cast<DWORD>((name.size() + 1) * 2)), ERROR_SUCCESS);
    ASSERT_EQ(entry->WriteWide(L"Publisher", REG_EXPAND_SZ, publisher.c_str(), static_cast<DWORD>((publisher.size() + 1) * 2)),
              ERROR_SUCCESS);
    entry.reset();
    auto look = [](const wchar_t* value) {
        const platform::KeyLookup key = platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, kEntry, platform::kAccess64);
        return key.key ? key.key->LookWide(value).data : platform::RegData{};
    };
    const platform::RegData nameBefore = look(L"DisplayName"), publisherBefore = look(L"Publisher");

    const RegistrationPlan plan = Plan();
    const RegistrationOutcome outcome = Apply(plan, plan.fileTargets.size() - 1);
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_FALSE(outcome.undoIncomplete);
    const platform::RegData nameAfter = look(L"DisplayName"), publisherAfter = look(L"Publisher");
    EXPECT_EQ(nameAfter.type, nameBefore.type);
    EXPECT_TRUE(nameAfter.bytes == nameBefore.bytes);
    EXPECT_EQ(publisherAfter.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_TRUE(publisherAfter.bytes == publisherBefore.bytes);
}

// An entry that is there but cannot be read is never taken for absent: the
// run stops before it writes there, what was done before is undone, and
// the journal goes, for nothing is left that could not be put back.
TEST_F(ApplyRegistrationTest, AnEntryThatCannotBeReadStopsTheRunBeforeIt) {
    MakeEarlierInstallation();
    SetKeyAccess(HKEY_LOCAL_MACHINE, kEntry, kLockedKey);
    platform::ScopeExit restore([] { RestoreKeyAccess(HKEY_LOCAL_MACHINE, kEntry); });
    const RegistrationPlan plan = Plan();

    const RegistrationOutcome outcome = Apply(plan);
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_FALSE(outcome.undoIncomplete);
    EXPECT_EQ(outcome.failed, std::string("HKEY_LOCAL_MACHINE\\") + kEntry + "\\DisplayName");
    EXPECT_EQ(installs, 0);
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kJournalKey));
    RestoreKeyAccess(HKEY_LOCAL_MACHINE, kEntry);
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").Text(), "Kelo 2.7");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, product::kAppCompatLayersKey, in.installDir + "Kelo.exe").Text(), "OLD LAYER");
    EXPECT_EQ(ReadText(startup + "Kelo.lnk"), "the user's Startup link");
}

// The product's user key is undone in the hive of the user whose run made
// it, not in that of whoever starts the next run; and while that user's
// hive is not loaded, the undo waits (the journal stays).
TEST(CarryOutUndo, TheUserKeyIsUndoneInTheHiveOfTheUserWhoRanTheSetup) {
    const std::string other = "S-1-5-21-1111-2222-3333-4242";
    platform::ScopeExit clean([&] {
        DeleteRawTree(HKEY_USERS, other, 0);
        DeleteRawTree(HKEY_CURRENT_USER, kProductKey, 0);
    });
    CreateRawKey(HKEY_USERS, other + "\\" + kProductKey, 0);
    CreateRawKey(HKEY_CURRENT_USER, kProductKey, 0);  // the user who recovers has one of his own
    UndoRecord made;
    made.kind = UndoKind::Key;
    made.root = RegistryRoot::CurrentUser;
    made.userSid = other;
    made.key = kProductKey;
    EXPECT_TRUE(CarryOutUndo(made));
    EXPECT_FALSE(KeyPresent(HKEY_USERS, other + "\\" + kProductKey, 0));
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey, 0));

    made.userSid = "S-1-5-21-1111-2222-3333-4343";  // logged off: no hive
    EXPECT_FALSE(CarryOutUndo(made));
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, kProductKey, 0));
}

// The run records whose key it made: the current user's own, whose hive is
// found under HKEY_USERS by that name.
TEST_F(ApplyRegistrationTest, TheRunRecordsTheUserWhoseKeyItMakes) {
    const RegistrationPlan plan = Plan();
    FileSteps files = Files(plan);
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files);
    ASSERT_TRUE(outcome.committed);
    const FoundJournal journal = FindJournal(platform::kAccess64);
    ASSERT_EQ(journal.state, JournalState::Readable);
    const UndoRecord& last = journal.undos.back();
    EXPECT_EQ(last.kind, UndoKind::Key);
    const std::optional<std::string> sid = platform::CurrentUserSid();
    ASSERT_TRUE(sid);
    EXPECT_EQ(last.userSid, *sid);
    EXPECT_TRUE(KeyPresent(HKEY_USERS, *sid + "\\" + kProductKey, 0));
    EXPECT_TRUE(CloseCommittedRun(platform::kAccess64));
}

// A move cut off after it was marked as succeeded is finished by the next
// start as the run would have finished it: the backups go, so does the
// older 32-bit entry of the folder it left, and the old folder is named for
// its uninstaller to be started.
TEST_F(ApplyRegistrationTest, AMoveCutOffAfterItsCommitIsFinishedByTheNextStart) {
    MakeEarlierInstallation();
    const std::string prepared = in.installDir;
    const std::string wowEntry = "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo";
    platform::ScopeExit clean([&] { DeleteRawTree(HKEY_LOCAL_MACHINE, wowEntry); });
    SetRawString(CreateRawKey(HKEY_LOCAL_MACHINE, wowEntry, KEY_WOW64_64KEY).get(), "UninstallString",
                 "\"" + prepared + "uninstall.exe\"");
    in.preparedFolder = prepared;
    in.installDir = temp.Path() + "New\\";
    in.installDirChanged = true;
    const RegistrationPlan plan = Plan();

    // Cut off after the commit: its journal is what the next start finds.
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, Files(plan));
    ASSERT_TRUE(outcome.committed);
    const FoundJournal journal = FindJournal(platform::kAccess64);
    EXPECT_TRUE(journal.committed);
    EXPECT_EQ(journal.finish, (RunFinish{prepared, true}));

    const Recovered recovered = RecoverInterruptedRun(platform::kAccess64);
    EXPECT_EQ(recovered.outcome, Recovery::Finished);
    EXPECT_EQ(recovered.oldFolder, prepared);
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, wowEntry));
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, kJournalKey));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "InstallLocation").Text(), platform::StripBackslash(in.installDir));
}

// "EstimatedSize" leaves out only the backups inside the install folder: a
// replaced desktop link waits elsewhere, and was never counted.
TEST_F(ApplyRegistrationTest, TheSizeLeavesOutOnlyTheBackupsInTheFolder) {
    MakeEarlierInstallation();
    WriteFileBytes(desktop + "Kelo.lnk", 6000);  // a large old link
    const RegistrationOutcome outcome = Apply(Plan());
    ASSERT_TRUE(outcome.Complete());
    // 3000 + 2048 bytes of the new files: 4 KiB rounded down.
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, kEntry, "EstimatedSize").Dword(), 4u);
}

// A file that cannot be flushed to the disk before the run is marked as
// succeeded undoes the run: a power cut could leave it holding zeros.
TEST_F(ApplyRegistrationTest, AFileThatCannotBeFlushedUndoesTheRun) {
    MakeEarlierInstallation();
    const RegistrationPlan plan = Plan();
    const std::map<std::string, std::string> before = Snapshot();
    platform::UniqueFile held;
    FileSteps files = Files(plan);
    auto install = files.install;
    files.install = [&](std::size_t index, const std::string& backup) {
        const bool ok = install(index, backup);
        // Written, then held open by another program that shares no writing.
        if (ok && index + 1 == plan.fileTargets.size())
            held.reset(::CreateFileA(plan.fileTargets[index].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        return ok;
    };
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files);
    EXPECT_TRUE(outcome.rolledBack);
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(outcome.failed, plan.fileTargets.back());
    // The file still held cannot have its old bytes back yet: the journal
    // stays, and the next start, once the file is free, finishes the undo.
    EXPECT_TRUE(outcome.undoIncomplete);
    EXPECT_TRUE(FindJournal(platform::kAccess64).state == JournalState::Readable);
    EXPECT_FALSE(FindJournal(platform::kAccess64).committed);
    held.reset();
    EXPECT_EQ(RecoverInterruptedRun(platform::kAccess64).outcome, Recovery::Undone);
    EXPECT_EQ(Snapshot(), before);
}

// A file that the run kept as it was (the user kept the newer installed
// one) is no file the run wrote: another program holding it, sharing no
// writing, does not undo the installation.
TEST_F(ApplyRegistrationTest, AFileTheRunKeptIsNotFlushed) {
    MakeEarlierInstallation();
    const RegistrationPlan plan = Plan();
    platform::UniqueFile held;
    FileSteps files = Files(plan);
    auto install = files.install;
    files.install = [&](std::size_t index, const std::string& backup) {
        if (index != 0) return install(index, backup);
        // Kept: the installed file stays, under its own name.
        held.reset(::CreateFileA(plan.fileTargets[index].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        return true;
    };
    const RegistrationOutcome outcome = ApplyRegistration(plan, platform::kAccess64, files);
    EXPECT_TRUE(static_cast<bool>(held)) << "the kept file is held";
    EXPECT_FALSE(outcome.rolledBack) << outcome.failed;
    EXPECT_TRUE(outcome.committed);
    if (outcome.committed) {
        EXPECT_TRUE(CloseCommittedRun(platform::kAccess64));
    }
    held.reset();
    std::ifstream kept(plan.fileTargets[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "old program");
}

// A Kelo.exe in `folder` replaced by a run: the new bytes in place, the old
// ones under its backup name; and the record that undoes the replacement.
UndoRecord ReplacedProgram(const std::string& folder) {
    std::ofstream(folder + "Kelo.exe", std::ios::binary) << "new";
    UndoRecord replaced;
    replaced.kind = UndoKind::File;
    replaced.path = platform::FromAnsi(folder + "Kelo.exe");
    replaced.backup = BackupName(replaced.path, 1);
    std::ofstream(platform::ToAnsi(replaced.backup).value(), std::ios::binary) << "old";
    replaced.temporary = platform::FromAnsi(folder + "~Kelo.exe");
    return replaced;
}

// A run cut off after it had succeeded, while its backups went: the next
// start removes the backups that are left and keeps what the run installed.
TEST(CarryOutUndo, ASucceededRunCutOffIsFinishedNotUndone) {
    TempFolder temp{"committed"};
    const std::string file = temp.Path() + "Kelo.exe";
    const UndoRecord replaced = ReplacedProgram(temp.Path());
    platform::ScopeExit clean([] { EXPECT_TRUE(RemoveJournal(platform::kAccess64)); });
    {
        std::optional<InstallJournal> journal = InstallJournal::Start(platform::kAccess64);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journal->Keep(0, replaced));
        journal->MarkDone(0);
        ASSERT_TRUE(journal->MarkCommitted());
    }
    ASSERT_EQ(FindJournal(platform::kAccess64).state, JournalState::Readable);
    EXPECT_TRUE(FindJournal(platform::kAccess64).committed);

    const Recovered recovered = RecoverInterruptedRun(platform::kAccess64);
    EXPECT_EQ(recovered.outcome, Recovery::Finished);
    EXPECT_EQ(recovered.oldFolder, "");  // no move: no old folder to remove
    std::ifstream kept(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "new");
    EXPECT_FALSE(Exists(platform::ToAnsi(replaced.backup).value()));
    EXPECT_EQ(FindJournal(platform::kAccess64).state, JournalState::Absent);
}

// Each undo is safe to repeat, whatever it finds: a file whose backup is
// already back, a value already restored, a key already gone.
TEST(CarryOutUndo, IsSafeToRepeat) {
    TempFolder temp{"undo"};
    const std::string file = temp.Path() + "Kelo.exe";
    UndoRecord replaced = ReplacedProgram(temp.Path());
    UndoRecord made;
    made.kind = UndoKind::File;
    made.path = platform::FromAnsi(temp.Path() + "new.dll");
    std::ofstream(temp.Path() + "new.dll", std::ios::binary) << "new";
    UndoRecord value;
    value.kind = UndoKind::Value;
    value.view = KEY_WOW64_64KEY;
    value.key = "Software\\KeloTests\\Undo";
    value.name = "Size";
    CreateRawKey(HKEY_LOCAL_MACHINE, value.key, KEY_WOW64_64KEY);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            platform::UniqueKey key = CreateRawKey(HKEY_LOCAL_MACHINE, value.key, KEY_WOW64_64KEY);
            SetRawString(key.get(), "Size", "new");
        }
        for (const UndoRecord* r : {&replaced, &made, &value}) EXPECT_TRUE(CarryOutUndo(*r));
        std::ifstream back(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "old");
        EXPECT_FALSE(Exists(platform::ToAnsi(replaced.backup).value()));
        EXPECT_FALSE(Exists(temp.Path() + "new.dll"));
        EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, value.key));  // made by the step, and empty
    }
    DeleteRawTree(HKEY_LOCAL_MACHINE, "Software\\KeloTests");
}

}  // namespace
}  // namespace kelo::system
