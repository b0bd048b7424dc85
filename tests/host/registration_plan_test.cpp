/*
 * Tests PlanRegistration, which turns RegistrationInputs into a RegistrationPlan. The plan holds
 * the uninstall entry's values, the shortcuts, the folders to make or remove, and an ordered list
 * of steps whose indices point into those lists. The plan is plain data, so the tests render it as
 * text with two Describe overloads and compare whole strings. Narrow escapes non-ASCII characters
 * so that failures stay readable. Further tests check how each step's failure is treated, the
 * optional size value, and which paths count as full.
 */
#include "system/registration_plan.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kelo::system {
namespace {

const wchar_t kRuWide[] = L"Кело";
// How Narrow spells it.
const char kRuNarrow[] = "\\u041A\\u0435\\u043B\\u043E";

// Each test copies this baseline and changes a few fields. The expected strings below are built
// from these exact values, so an edit here changes many expectations.
RegistrationInputs Inputs() {
    RegistrationInputs in;
    in.programName = "Kelo";
    in.installDir = "C:\\Program Files\\Kelo\\";
    in.version = "2.8.6d.84";
    in.versionMajor = 2;
    in.versionMinor = 8;
    in.makerHomePage = "https://example.test";
    in.uninstallKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    in.startMenuDir = L"C:\\All\\Programs\\Kelo\\";
    in.commonDesktopDir = L"C:\\Users\\Public\\Desktop\\";
    in.userStartMenuDirLatin = L"C:\\Me\\Programs\\Kelo\\";
    in.userStartMenuDirDisplay = std::wstring(L"C:\\Me\\Programs\\") + kRuWide + L"\\";
    in.nameText = L"Kelo";
    in.descriptionText = L"Line one\r\nLine two";
    in.uninstallText = L"Uninstall the program";
    in.dateStamp = "20270305";
    return in;
}

// ASCII as it is, any other character as "\u" and its number.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        // Only code units below 0x80 pass through. Where wchar_t is 16 bits, a character outside
        // the basic plane is escaped as its two surrogate halves.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[16];  // a wchar_t of 32 bits may need eight digits
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

// Each value as name=text; a number as #n, a Unicode text as u"text".
std::string Describe(const std::vector<EntryValue>& values) {
    std::string out;
    for (const EntryValue& v : values) {
        out += v.name + "=";
        // The prefix keeps the three value types apart in one string, so a wrong type shows up as
        // a text difference, for example VersionMajor=#2 against VersionMajor=2.
        switch (v.type) {
            case EntryValue::Type::Integer: out += "#" + std::to_string(v.number); break;
            case EntryValue::Type::WideString: out += "u\"" + Narrow(v.wideText) + "\""; break;
            case EntryValue::Type::String: out += v.text; break;
        }
        out += "\n";
    }
    return out;
}

// With the baseline inputs the entry has twelve values in a fixed order. UninstallString is
// quoted, DisplayIcon is not, and InstallLocation drops the install folder's final backslash. The
// key is the key path with programName appended.
TEST(PlanRegistration, WritesTheEntryValuesInOrder) {
    RegistrationPlan plan = PlanRegistration(Inputs());
    EXPECT_EQ(plan.uninstallKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelo");
    EXPECT_EQ(Describe(plan.entryValues),
              "DisplayName=u\"Kelo\"\n"
              "UninstallString=\"C:\\Program Files\\Kelo\\uninstall.exe\"\n"
              "DisplayIcon=C:\\Program Files\\Kelo\\Kelo.exe\n"
              "DisplayVersion=2.8.6d.84\n"
              "VersionMajor=#2\n"
              "VersionMinor=#8\n"
              "InstallLocation=C:\\Program Files\\Kelo\n"
              "InstallDate=20270305\n"
              "Publisher=u\"Tamrel\"\n"
              "URLInfoAbout=https://example.test\n"
              "HelpLink=https://example.test/Kelo.htm\n"
              "URLUpdateInfo=https://example.test/Kelo.htm\n");
}

// Only the Russian switch and the version numbers vary. A number of -1 leaves its value out, 0 is
// still written, and the publisher text follows the interface language.
TEST(PlanRegistration, PublisherAndVersionNumbersFollowTheSetup) {
    struct Case { bool russian; int32_t major, minor; const wchar_t* publisher; const char* numbers; }
    cases[] = {
        {false, 2, 8, L"Tamrel", "VersionMajor=#2\nVersionMinor=#8\n"},
        {true, 2, 8, L"Ормикс", "VersionMajor=#2\nVersionMinor=#8\n"},
        {false, -1, 8, L"Tamrel", "VersionMinor=#8\n"},
        {false, 2, -1, L"Tamrel", "VersionMajor=#2\n"},
        {false, -1, -1, L"Tamrel", ""},
        {false, 0, 0, L"Tamrel", "VersionMajor=#0\nVersionMinor=#0\n"},
    };
    for (const auto& c : cases) {
        RegistrationInputs in = Inputs();
        in.russianUI = c.russian;
        in.versionMajor = c.major;
        in.versionMinor = c.minor;
        RegistrationPlan plan = PlanRegistration(in);
        std::string numbers;
        std::wstring publisher;
        for (const EntryValue& v : plan.entryValues) {
            if (v.type == EntryValue::Type::Integer)
                numbers += v.name + "=#" + std::to_string(v.number) + "\n";
            if (v.name == "Publisher") {
                EXPECT_EQ(v.type, EntryValue::Type::WideString);  // written with the W call
                publisher = v.wideText;
            }
        }
        EXPECT_EQ(numbers, c.numbers) << c.major << "." << c.minor;
        EXPECT_EQ(publisher, c.publisher);
        // Ten values appear in every case, and each version number other than -1 adds one, so the
        // baseline gives twelve.
        EXPECT_EQ(plan.entryValues.size(), 10u + (c.major != -1) + (c.minor != -1));
    }
}

// The old groups are the user's Latin-named and display-named Start-menu groups, then the
// all-users group, which is also the one made again. Only the install folder is on the list of
// folders to make.
TEST(PlanRegistration, RemovesOldGroupsAndMakesFoldersInOrder) {
    RegistrationPlan plan = PlanRegistration(Inputs());
    EXPECT_EQ(plan.oldGroupFolders,
              (std::vector<std::wstring>{L"C:\\Me\\Programs\\Kelo\\",
                                         std::wstring(L"C:\\Me\\Programs\\") + kRuWide + L"\\",
                                         L"C:\\All\\Programs\\Kelo\\"}));
    EXPECT_EQ(plan.groupFolder, L"C:\\All\\Programs\\Kelo\\");
    EXPECT_EQ(plan.foldersToCreate, (std::vector<std::string>{"C:\\Program Files\\Kelo\\"}));
    EXPECT_EQ(plan.installDir, "C:\\Program Files\\Kelo\\");
}

// A group composed from a Programs folder that was not found would be a bare
// name, taken from the current folder by the shell: never deleted.
TEST(PlanRegistration, NeverRemovesAGroupThatIsNotAFullPath) {
    // A relative user group in both spellings next to a server path: only the server path is kept,
    // so a UNC path counts as full.
    RegistrationInputs in = Inputs();
    in.userStartMenuDirLatin = L"Kelo\\";
    in.userStartMenuDirDisplay = std::wstring(kRuWide) + L"\\";
    in.startMenuDir = L"\\\\server\\share\\Programs\\Kelo\\";
    EXPECT_EQ(PlanRegistration(in).oldGroupFolders,
              (std::vector<std::wstring>{L"\\\\server\\share\\Programs\\Kelo\\"}));
}

// Folders that Windows did not name come out empty or relative ("Kelo\" from
// an empty Programs folder): nothing is made or written there, the links
// into them are left out and the plan says so.
TEST(PlanRegistration, LeavesOutLinksWhoseFolderIsNotAFullPath) {
    // links holds each planned link as its narrowed folder plus file name, in plan order. skipped
    // is the expected linksSkipped.
    struct Case {
        const wchar_t* startMenu;
        const wchar_t* desktop;
        std::vector<std::string> links;
        bool skipped;
    } cases[] = {
        {L"C:\\All\\Programs\\Kelo\\", L"C:\\Users\\Public\\Desktop\\",
         {"C:\\All\\Programs\\Kelo\\Kelo.lnk", "C:\\Users\\Public\\Desktop\\Kelo.lnk",
          "C:\\All\\Programs\\Kelo\\Uninstall the program.lnk"},
         false},
        {L"Kelo\\", L"C:\\Users\\Public\\Desktop\\", {"C:\\Users\\Public\\Desktop\\Kelo.lnk"}, true},
        {L"C:\\All\\Programs\\Kelo\\", L"",
         {"C:\\All\\Programs\\Kelo\\Kelo.lnk", "C:\\All\\Programs\\Kelo\\Uninstall the program.lnk"},
         true},
        {L"C:\\All\\Programs\\Kelo\\", L"Desktop\\",
         {"C:\\All\\Programs\\Kelo\\Kelo.lnk", "C:\\All\\Programs\\Kelo\\Uninstall the program.lnk"},
         true},
        {L"Kelo\\", L"", {}, true},
    };
    // The desktop link is requested in every case, so an empty or relative desktop folder drops
    // that link. A relative Start-menu folder drops both Start-menu links.
    for (const auto& c : cases) {
        RegistrationInputs in = Inputs();
        in.createDesktopShortcut = true;
        in.startMenuDir = c.startMenu;
        in.commonDesktopDir = c.desktop;
        const RegistrationPlan plan = PlanRegistration(in);
        std::vector<std::string> links;
        // folder and fileName are joined directly, so each folder must keep its trailing
        // backslash.
        for (const PlannedShortcut& link : plan.shortcuts) links.push_back(Narrow(link.folder + link.fileName));
        SCOPED_TRACE(testing::Message() << "start menu \"" << Narrow(c.startMenu) << "\", desktop \""
                                        << Narrow(c.desktop) << "\"");
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(plan.linksSkipped, c.skipped);
        // Whatever was dropped, every folder the plan would make or remove must still be a full
        // path.
        for (const std::string& folder : plan.foldersToCreate) EXPECT_TRUE(IsFullPath(folder)) << folder;
        EXPECT_TRUE(plan.groupFolder.empty() || IsFullPath(plan.groupFolder)) << Narrow(plan.groupFolder);
        for (const std::wstring& folder : plan.oldGroupFolders) EXPECT_TRUE(IsFullPath(folder)) << Narrow(folder);
    }
    // Without the desktop link a missing desktop folder leaves nothing out.
    RegistrationInputs in = Inputs();
    // createDesktopShortcut keeps its default from Inputs here.
    in.commonDesktopDir = L"";
    EXPECT_FALSE(PlanRegistration(in).linksSkipped);
}

// When it is requested, the desktop link sits between the program link and the uninstaller link.
// Every link has no arguments, icon 0 and the description text.
TEST(PlanRegistration, ShortcutsToTheProgramAndTheUninstaller) {
    for (bool desktop : {false, true}) {
        RegistrationInputs in = Inputs();
        in.createDesktopShortcut = desktop;
        RegistrationPlan plan = PlanRegistration(in);
        std::vector<std::string> links, targets;
        for (const PlannedShortcut& s : plan.shortcuts) {
            links.push_back(Narrow(s.folder + s.fileName));
            targets.push_back(s.target);
            EXPECT_EQ(s.arguments, "");
            EXPECT_EQ(s.description, L"Line one\r\nLine two");
            EXPECT_EQ(s.iconIndex, 0);
        }
        std::vector<std::string> wantLinks{"C:\\All\\Programs\\Kelo\\Kelo.lnk"};
        std::vector<std::string> wantTargets{"C:\\Program Files\\Kelo\\Kelo.exe"};
        if (desktop) {
            wantLinks.push_back("C:\\Users\\Public\\Desktop\\Kelo.lnk");
            wantTargets.push_back("C:\\Program Files\\Kelo\\Kelo.exe");
        }
        wantLinks.push_back("C:\\All\\Programs\\Kelo\\Uninstall the program.lnk");
        wantTargets.push_back("C:\\Program Files\\Kelo\\uninstall.exe");
        EXPECT_EQ(links, wantLinks) << "desktop " << desktop;
        EXPECT_EQ(targets, wantTargets) << "desktop " << desktop;
    }
}

// Link names come from nameText and uninstallText, and DisplayName comes from nameText, while the
// group folder stays the one given by startMenuDir.
TEST(PlanRegistration, ShortcutNamesComeFromTheLanguageTexts) {
    RegistrationInputs in = Inputs();
    in.nameText = kRuWide;
    in.uninstallText = L"Удаление программы";
    RegistrationPlan plan = PlanRegistration(in);
    // Two links, because no desktop link is requested.
    ASSERT_EQ(plan.shortcuts.size(), 2u);
    EXPECT_EQ(plan.shortcuts[0].folder, L"C:\\All\\Programs\\Kelo\\");
    EXPECT_EQ(plan.shortcuts[0].fileName, L"Кело.lnk");
    EXPECT_EQ(plan.shortcuts[1].folder, L"C:\\All\\Programs\\Kelo\\");
    EXPECT_EQ(plan.shortcuts[1].fileName, L"Удаление программы.lnk");
    EXPECT_EQ(plan.entryValues[0].name, "DisplayName");
    EXPECT_EQ(plan.entryValues[0].type, EntryValue::Type::WideString);
    EXPECT_EQ(plan.entryValues[0].wideText, kRuWide);
}

// A move to another folder keeps the entry back until every file is in
// place; the list's targets are known, to be named if none is installed.
TEST(PlanRegistration, AMovedInstallationWaitsForItsFilesBeforeTheEntry) {
    RegistrationInputs in = Inputs();
    in.fileList = "codes.lng;Kelo.exe;keac.3bs;";
    // fileTargets is the same for both values of installDirChanged. Only entryOnceFilesAreIn
    // follows the move.
    for (bool moved : {false, true}) {
        in.installDirChanged = moved;
        const RegistrationPlan plan = PlanRegistration(in);
        EXPECT_EQ(plan.entryOnceFilesAreIn, moved);
        EXPECT_EQ(plan.fileTargets,
                  (std::vector<std::string>{"C:\\Program Files\\Kelo\\language\\!codes.lng",
                                            "C:\\Program Files\\Kelo\\Kelo.exe",
                                            "C:\\Program Files\\Kelo\\keac.3bs"}));
    }
}

// Each step by its kind and the thing it acts on, one a line.
std::string Describe(const RegistrationPlan& plan) {
    std::string out;
    for (const PlannedStep& s : plan.steps) {
        // Each step names its object through its index into the matching list. at() throws on an
        // index past the end, so a bad index fails the test instead of reading out of range.
        switch (s.step) {
            case Step::SecureFolder: out += "secure " + plan.installDir; break;
            case Step::RemoveStartupLink:
                // An unreadable Startup folder is printed with a marker instead of a link path.
                out += "startup " + (plan.startupUnreadable ? "(unreadable)" : Narrow(plan.startupLink));
                break;
            case Step::MarkCompatibility: out += "mark " + plan.compatibilityValue; break;
            case Step::EntryValue: out += "value " + plan.entryValues.at(s.index).name; break;
            case Step::RemoveOldGroup: out += "old group " + Narrow(plan.oldGroupFolders.at(s.index)); break;
            case Step::MakeGroupFolder: out += "group folder " + Narrow(plan.groupFolder); break;
            case Step::MakeFolder: out += "folder " + plan.foldersToCreate.at(s.index); break;
            case Step::MakeLanguageFolder: out += "language folder " + plan.languageFolder; break;
            case Step::InstallFile: out += "file " + plan.fileTargets.at(s.index); break;
            case Step::MakeShortcut: {
                const PlannedShortcut& link = plan.shortcuts.at(s.index);
                out += "link " + Narrow(link.folder + link.fileName);
                break;
            }
            case Step::EstimatedSize: out += "size"; break;
            case Step::ProductUserKey: out += "user key"; break;
        }
        out += "\n";
    }
    return out;
}

// The whole order, step by step: in the same folder the entry comes before
// the files; on a move it waits for them, and so do the old groups.
TEST(PlanRegistration, OrdersTheStepsForTheSameFolderAndForAMove) {
    // Only installDirChanged differs between the two plans. The blocks head, entry, files and tail
    // are reassembled in the two orders expected.
    RegistrationInputs in = Inputs();
    in.startupDir = L"C:\\Me\\Startup\\";
    in.fileList = "codes.lng;Kelo.exe;";
    in.createDesktopShortcut = true;
    // There is no secure step, since secureInstallDir keeps its default. The mark step names the
    // program file.
    const std::string head =
        "startup C:\\Me\\Startup\\Kelo.lnk\n"
        "mark C:\\Program Files\\Kelo\\Kelo.exe\n";
    // The old-group removals and the group folder go with the entry block, so on a move they wait
    // for the files as well.
    const std::string entry =
        "value DisplayName\nvalue UninstallString\nvalue DisplayIcon\nvalue DisplayVersion\n"
        "value VersionMajor\nvalue VersionMinor\nvalue InstallLocation\nvalue InstallDate\n"
        "value Publisher\nvalue URLInfoAbout\nvalue HelpLink\nvalue URLUpdateInfo\n"
        "old group C:\\Me\\Programs\\Kelo\\\n"
        "old group C:\\Me\\Programs\\" + std::string(kRuNarrow) + "\\\n"
        "old group C:\\All\\Programs\\Kelo\\\n"
        "group folder C:\\All\\Programs\\Kelo\\\n";
    // The language folder step appears because codes.lng is in the list. With only "Kelo.exe;" the
    // folder step is followed directly by the file step.
    const std::string files =
        "folder C:\\Program Files\\Kelo\\\n"
        "language folder C:\\Program Files\\Kelo\\language\\\n"
        "file C:\\Program Files\\Kelo\\language\\!codes.lng\n"
        "file C:\\Program Files\\Kelo\\Kelo.exe\n";
    // The links, the estimated size and the product user key come last in both orders.
    const std::string tail =
        "link C:\\All\\Programs\\Kelo\\Kelo.lnk\n"
        "link C:\\Users\\Public\\Desktop\\Kelo.lnk\n"
        "link C:\\All\\Programs\\Kelo\\Uninstall the program.lnk\n"
        "size\nuser key\n";
    in.installDirChanged = false;
    EXPECT_EQ(Describe(PlanRegistration(in)), head + entry + files + tail);
    in.installDirChanged = true;
    EXPECT_EQ(Describe(PlanRegistration(in)), head + files + entry + tail);
}

// An existing folder is secured before anything else, so that nothing is
// written into it while others may change it; one that the wizard made is
// safe from its making.
TEST(PlanRegistration, SecuresAnExistingFolderFirst) {
    RegistrationInputs in = Inputs();
    in.installDir = "D:\\Apps\\Kelo\\";
    in.fileList = "Kelo.exe;";
    in.secureInstallDir = true;
    // Both orders are checked, since a move puts the files block ahead of the entry. Searching
    // again from position 1 proves that there is exactly one secure step.
    for (bool moved : {false, true}) {
        in.installDirChanged = moved;
        const RegistrationPlan plan = PlanRegistration(in);
        ASSERT_FALSE(plan.steps.empty());
        EXPECT_EQ(plan.steps.front(), (PlannedStep{Step::SecureFolder, 0}));
        EXPECT_EQ(Describe(plan).find("secure "), 0u);
        EXPECT_EQ(Describe(plan).find("secure ", 1), std::string::npos);
    }
    // installDirMade alone removes the step, even with secureInstallDir still set.
    in.installDirMade = true;
    EXPECT_EQ(Describe(PlanRegistration(in)).find("secure "), std::string::npos);
    in.installDirMade = false;
    in.secureInstallDir = false;
    EXPECT_EQ(Describe(PlanRegistration(in)).find("secure "), std::string::npos);
}

// Without a Startup folder or a Start-menu folder that Windows named, their
// steps are left out; every index stays within its list.
TEST(PlanRegistration, LeavesOutStepsWithoutAFolder) {
    RegistrationInputs in = Inputs();
    in.startupDir = L"";
    in.startMenuDir = L"Kelo\\";
    in.fileList = "Kelo.exe;";
    // With no Startup folder the plan starts at MarkCompatibility. Without .lng items no language
    // folder step comes between the install folder and the file.
    const RegistrationPlan plan = PlanRegistration(in);
    EXPECT_EQ(Describe(plan).find("startup"), std::string::npos);
    EXPECT_EQ(plan.steps.front().step, Step::MarkCompatibility);
    EXPECT_EQ(plan.foldersToCreate, (std::vector<std::string>{"C:\\Program Files\\Kelo\\"}));
    EXPECT_NE(Describe(plan).find("folder C:\\Program Files\\Kelo\\\nfile"), std::string::npos);
    // A relative Startup folder is none of the user's: a Kelo.lnk of the
    // current folder is never taken for the autostart link.
    in.startupDir = L"Startup\\";
    EXPECT_EQ(Describe(PlanRegistration(in)).find("startup"), std::string::npos);
}

// The user's folders may be named in any script; one that is named but
// could not be read still gets its step, which tells the user.
TEST(PlanRegistration, TakesTheUsersFoldersInAnyScriptAndKeepsTheUnreadableOnes) {
    RegistrationInputs in = Inputs();
    // The profile path holds non-Latin characters and stays a wide string, so it reaches the
    // startup link and the first old group unchanged.
    const std::wstring profile = L"C:\\users\\\u30C6\u30B9\u30C8\\";  // テスト
    in.startupDir = profile + L"Startup\\";
    in.userStartMenuDirLatin = profile + L"Programs\\Kelo\\";
    RegistrationPlan plan = PlanRegistration(in);
    EXPECT_EQ(plan.startupLink, profile + L"Startup\\Kelo.lnk");
    EXPECT_EQ(plan.oldGroupFolders.front(), profile + L"Programs\\Kelo\\");
    EXPECT_FALSE(plan.startupUnreadable);
    EXPECT_FALSE(plan.userGroupsUnreadable);

    // An empty Startup folder that was marked unreadable still produces RemoveStartupLink as the
    // first step, with index 0. Both unreadable flags are carried into the plan.
    in.startupDir = L"";
    in.startupUnreadable = true;
    in.userProgramsUnreadable = true;
    plan = PlanRegistration(in);
    EXPECT_EQ(plan.steps.front(), (PlannedStep{Step::RemoveStartupLink, 0}));
    EXPECT_TRUE(plan.startupUnreadable);
    EXPECT_TRUE(plan.userGroupsUnreadable);
}

// A rollback keeps what was there before the run, as the inputs say: files
// that preparation wrote are no installation.
TEST(PlanRegistration, CarriesWhetherAnInstallationWasThereBefore) {
    RegistrationInputs in = Inputs();
    for (bool before : {false, true}) {
        in.previousInstallation = before;
        EXPECT_EQ(PlanRegistration(in).previousInstallation, before);
    }
}

// Twelve steps, each listed once. Warn applies to the startup link removal and the shortcuts, and
// GoOn to the old and new group folders, the install folder creation, the size value and the user
// key.
TEST(FailureMeaning, OnlyTheFolderTheEntryTheMarkAndTheFilesRollBack) {
    struct Case { Step step; OnFailure meaning; } cases[] = {
        {Step::RemoveStartupLink, OnFailure::Warn}, {Step::MarkCompatibility, OnFailure::RollBack},
        {Step::EntryValue, OnFailure::RollBack},    {Step::RemoveOldGroup, OnFailure::GoOn},
        {Step::MakeGroupFolder, OnFailure::GoOn},    {Step::MakeFolder, OnFailure::GoOn},
        {Step::MakeLanguageFolder, OnFailure::RollBack},  // its modules cannot go in without it
        {Step::InstallFile, OnFailure::RollBack},
        {Step::MakeShortcut, OnFailure::Warn},       {Step::EstimatedSize, OnFailure::GoOn},
        {Step::ProductUserKey, OnFailure::GoOn},     {Step::SecureFolder, OnFailure::RollBack},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureMeaning(c.step), c.meaning) << static_cast<int>(c.step);
}

TEST(EstimatedSizeValue, SkipsAnUnmeasuredFolder) {
    // -1 marks a folder that was not measured. 0 is a real size and still gives an Integer value
    // named EstimatedSize.
    EXPECT_FALSE(EstimatedSizeValue(-1).has_value());
    for (int32_t size : {0, 1, 52000}) {
        auto value = EstimatedSizeValue(size);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->name, "EstimatedSize");
        EXPECT_EQ(value->type, EntryValue::Type::Integer);
        EXPECT_EQ(value->number, size);
    }
}

TEST(IsFullPath, OnlyDriveAndServerPaths) {
    // A full path is a letter, a colon and a backslash, or two backslashes followed by a name. The
    // drive-relative "C:Kelo", the root-relative "\Kelo", three leading backslashes and a digit
    // used as a drive all fail.
    struct Case { const char* path; bool full; } cases[] = {
        {"C:\\x\\", true}, {"\\\\server\\share\\", true}, {"", false},  {"Kelo\\", false},
        {"C:Kelo\\", false}, {"\\Kelo\\", false},           {"\\\\\\x", false}, {"1:\\x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFullPath(c.path), c.full) << "path: " << c.path;
        // Each case runs again widened byte by byte, which is exact because every case is ASCII.
        // The narrow and wide overloads must agree.
        EXPECT_EQ(IsFullPath(std::wstring(c.path, c.path + std::char_traits<char>::length(c.path))), c.full)
            << "wide path: " << c.path;
    }
}

}  // namespace
}  // namespace kelo::system
