/*
 * Drives the checker end to end through whole module texts. CleanEntries is the baseline that must
 * pass, Write lays entries out as CR LF text behind a fixed five-line header, and With/Without
 * derive one-fault variants from it, so each case can demand exactly one Problem. All turns
 * problems into "line N: text" so that every failed assertion prints the full report. The
 * CodePages tests then pin the charset/locale lookup and the decoder from code_pages.h, including
 * one Decoder reused across several texts.
 */
#include "code_pages.h"
#include "module_check.h"

#include <gtest/gtest.h>

#include <map>

namespace kelo::lngcheck {
namespace {

// A clean module: every entry as key -> value lines, written in order.
using Entries = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The baseline every other case alters. ACleanModulePasses requires it to yield no problem at all,
// so a case that changes one entry can blame its single reported problem on that entry. Editing a
// value here can break many cases at once.
Entries CleanEntries() {
    return {
        {"LangVer", {"2860"}},
        {"LangName", {"English"}},
        {"LangCode", {"1033", "2057"}},
        {"LangCharSet", {"0"}},
        {"ProgName", {"Kelo"}},
        {"ProgDescr0", {"Sound tool %1"}},
        {"PreLicence", {"Preparation for %1 setup (%2)", "Kelo End-User Licence Agreement:"}},
        {"LicenceText", {"1. One.", "2. Two."}},
        {"PostLicence", {"I agree."}},
        {"InstallOptions", {"Installation Options"}},
        {"KeloFolder", {"Setup destination folder:"}},
        {"PathDemand", {"The path must contain Kelo."}},
        {"BadFolder", {"Can't create folder with such a name!"}},
        {"DesktopShortcut", {"create a shortcut"}},
        {"RunAfterInstall", {"run the program"}},
        {"Cancel", {"Cancel"}},
        {"Next", {"Next"}},
        {"SoundQuest", {"Sound Question"}},
        {"OlderFileVer", {"The file %1 is newer.", "Replace %1?"}},
        {"FilesInstall", {"Files copying..."}},
        {"InstallDone", {"The %1 is now installed.", "%2 is not read by the installer"}},
        {"Uninstall", {"Uninstall the program"}},
        {"InstallIncomplete", {"Installing %1 is not complete:", "%2", "Run the setup again."}},
        {"ProgramListEntry", {"the entry in the list of programs"}},
        {"ShortcutsFailed", {"No shortcuts made:", "%1"}},
        {"NoLinkFolder", {"No Start-menu folder: no shortcuts."}},
        {"InstallRolledBack", {"Installing %1 failed on:", "%2", "The old one was kept."}},
        {"InstallNotChanged", {"Installing %1 failed on:", "%2", "Nothing was changed."}},
        {"InterruptedUndone", {"An interrupted installation of %1 was undone."}},
        {"FilesHeld", {"Files of %1 are in use:", "%2", "Close them and retry."}},
        {"PathTooLong", {"Too long:", "%1", "At most %2 characters."}},
        {"DiskSpace", {"Not enough space on %1.", "Needed %2, free %3."}},
        {"OpenFolder", {"Others may change %2, which holds %1.", "Choose %3."}},
        {"NoPermissions", {"No permissions on the drive of %1.", "Choose %2."}},
        {"UninstallQuest", {"Remove %1 from %2?", "Your files stay."}},
        {"UninstallBusy", {"In use:", "%1", "Close %2 and try again."}},
        {"UninstallDone", {"%1 has been removed."}},
        {"UninstallLeft", {"Not removed:", "%1"}},
        {"UninstallKept", {"The folder %1 was kept."}},
        {"UninstallUsage", {"Usage:", "uninstall.exe - removes %1."}},
        {"UninstallInterrupted", {"%1 was interrupted: run its setup first."}},
        {"UninstallSetupRunning", {"A setup of %1 runs: nothing removed."}},
    };
}

std::string Write(const Entries& entries) {
    // The change-log line names [Next] in running text. Only a line that starts with '[' opens a
    // key, so that line must not be taken as the Next entry.
    std::string text = "Test language module 2860 for Kelo 2.8.\r\n======================\r\n"
                       "Changes in version 2860:\r\n* [Next] new\r\n\r\n";
    for (const auto& [key, lines] : entries) {
        // Each entry is a description line, its key line, its values and a closing blank line, so
        // an entry of n value lines takes n+3 lines. The blank line ends the value block for the
        // reader.
        text += "Description of " + key + ":\r\n[" + key + "]\r\n";
        for (const auto& l : lines) text += l + "\r\n";
        text += "\r\n";
    }
    return text;
}

// Takes the entries by value, so the caller's list stays untouched and one clean list can feed
// many cases. Every entry with the key is changed, and a key that is not present changes nothing.
Entries With(Entries entries, const std::string& key, std::vector<std::string> value) {
    for (auto& e : entries)
        if (e.first == key) e.second = std::move(value);
    return entries;
}

// Removes every entry with the key. Write then leaves out both its description and its key line.
Entries Without(Entries entries, const std::string& key) {
    std::erase_if(entries, [&](const auto& e) { return e.first == key; });
    return entries;
}

// An empty string means no problems, which is what ACleanModulePasses compares against.
std::string All(const std::vector<Problem>& problems) {
    std::string s;
    for (const auto& p : problems) s += "line " + std::to_string(p.line) + ": " + p.text + "\n";
    return s;
}

TEST(ModuleCheck, ACleanModulePasses) {
    EXPECT_EQ(All(CheckModule(Write(CleanEntries()))), "");
}

// Each case must give exactly one problem, and its text must contain `expected` as a substring.
// That lets a case name only the part that matters, such as the key and value.
TEST(ModuleCheck, EachProblemIsNamed) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // a part of the one problem reported
    };
    const Entries clean = CleanEntries();
    // Used by the byte-level cases, which append or prepend raw bytes to an otherwise clean
    // module.
    const std::string cleanText = Write(clean);
    const Case cases[] = {
        {"missing identity", Write(Without(clean, "ProgName")), "missing identity entry [ProgName]"},
        {"empty identity", Write(With(clean, "LangName", {""})), "identity entry [LangName] is empty"},
        {"letter in LangVer", Write(With(clean, "LangVer", {"28a0"})), "[LangVer] value \"28a0\" is not a whole number"},
        {"blank after LangCharSet", Write(With(clean, "LangCharSet", {"0 "})), "[LangCharSet] value \"0 \""},
        {"bad second locale", Write(With(clean, "LangCode", {"1033", "20 57"})), "[LangCode] value \"20 57\""},
        {"missing installer entry", Write(Without(clean, "SoundQuest")), "missing installer entry [SoundQuest]"},
        {"empty installer entry", Write(With(clean, "Next", {"", "Next"})), "installer entry [Next] is empty"},
        {"placeholder not taken", Write(With(clean, "Cancel", {"Cancel %1"})), "[Cancel] holds %1, but this line takes no placeholder"},
        {"placeholder too high", Write(With(clean, "OlderFileVer", {"%1 %2"})), "[OlderFileVer] holds %2, but this line takes only %1 to %1"},
        {"placeholder in a label line", Write(With(clean, "PreLicence", {"For %1 (%2)", "Agreement of %1:"})), "[PreLicence] holds %1, but this line takes no placeholder"},
        {"%2 without %1", Write(With(clean, "PreLicence", {"Preparation (%2)"})), "[PreLicence] holds %2 but not %1, so %2 would be shown as it stands"},
        {"missing incomplete-installation text", Write(Without(clean, "InstallIncomplete")), "missing installer entry [InstallIncomplete]"},
        {"placeholder beyond the failed items", Write(With(clean, "InstallIncomplete", {"Installing %1 failed:", "%2 %3"})), "[InstallIncomplete] holds %3, but this line takes only %1 to %2"},
        {"failed items on the first line", Write(With(clean, "InstallIncomplete", {"Not installed: %2", "%1"})), "[InstallIncomplete] holds %2, but this line takes only %1 to %1"},
        {"missing undone-installation text", Write(Without(clean, "InstallNotChanged")), "missing installer entry [InstallNotChanged]"},
        {"missing held-files text", Write(Without(clean, "FilesHeld")), "missing installer entry [FilesHeld]"},
        {"what failed on the rollback's first line", Write(With(clean, "InstallRolledBack", {"%2 failed for %1", "Kept."})), "[InstallRolledBack] holds %2, but this line takes only %1 to %1"},
        {"free space beyond the three sizes", Write(With(clean, "DiskSpace", {"On %1: %2 needed, %3 free, %4"})), "[DiskSpace] holds %4, but this line takes only %1 to %3"},
        {"open way without the folder", Write(With(clean, "OpenFolder", {"Others may change %2.", "Choose another."})), "[OpenFolder] holds %2 but not %1"},
        {"free space without the drive", Write(With(clean, "DiskSpace", {"Not enough space.", "Needed: %2."})), "[DiskSpace] holds %2 but not %1"},
        {"missing interrupted-installation refusal", Write(Without(clean, "UninstallInterrupted")), "missing uninstaller entry [UninstallInterrupted]"},
        {"missing refusal while a setup runs", Write(Without(clean, "UninstallSetupRunning")), "missing uninstaller entry [UninstallSetupRunning]"},
        {"placeholder in the entry's name", Write(With(clean, "ProgramListEntry", {"entry of %1"})), "[ProgramListEntry] holds %1, but this line takes no placeholder"},
        {"placeholder in the product name", Write(With(clean, "ProgName", {"Kelo %1"})), "[ProgName] holds %1"},
        {"missing uninstaller entry", Write(Without(clean, "UninstallKept")), "missing uninstaller entry [UninstallKept]"},
        {"folder in the question's second line", Write(With(clean, "UninstallQuest", {"Remove %1?", "From %2."})), "[UninstallQuest] holds %2, but this line takes no placeholder"},
        {"file list in the busy title", Write(With(clean, "UninstallBusy", {"In use: %1", "Close %2."})), "[UninstallBusy] holds %1, but this line takes no placeholder"},
        {"name without the file list", Write(With(clean, "UninstallBusy", {"In use:", "Close %2."})), "[UninstallBusy] holds %2 but not %1"},
        {"byte that does not decode", cleanText + "Note: \x81 here\r\n", "byte 0x81 does not decode in Windows code page 1252"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + cleanText, "UTF-8 byte-order mark"},
        {"non-ASCII key", cleanText + "[Gr\xFC\xDF" "e]\r\nHallo\r\n", "key [Grüße] is not plain ASCII"},
    };
    for (const Case& c : cases) {
        auto problems = CheckModule(c.text);
        // ASSERT stops at the first case whose problem count differs and prints its name and the
        // whole report. A second, unexpected problem fails the case just as a missing one does.
        ASSERT_EQ(problems.size(), 1u) << c.name << "\n" << All(problems);
        EXPECT_NE(problems[0].text.find(c.expected), std::string::npos) << c.name << "\n" << All(problems);
    }
}

TEST(ModuleCheck, ProblemsCarryTheirLine) {
    // line 1 title, 2 separator, 3 change log, 4 "* [Next] new", 5 empty,
    // 6 description, 7 [LangVer], 8 value
    auto problems = CheckModule(Write(With(CleanEntries(), "LangVer", {"x"})));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 8);
    // The second bad line holds two bytes that do not decode, yet it counts once. The "ok" line
    // between the two bad lines shows that numbering keeps running over lines that decode.
    problems = CheckModule(Write(CleanEntries()) + "ok\r\nbad \x81\r\nok\r\nbad \x8D\x8F\r\n");
    ASSERT_EQ(problems.size(), 2u) << All(problems);  // one per line that does not decode
    EXPECT_EQ(problems[1].line, problems[0].line + 2);
}

TEST(ModuleCheck, LookAlikeKeysAreNamed) {
    // "[PreLiсence]" with a Cyrillic "с" (0xF1 in Windows-1251), as in a
    // Cyrillic module, and the same byte in a Western module, where it reads
    // as "ñ": either way the installer never finds the entry.
    Entries cyrillic = With(CleanEntries(), "LangCharSet", {"204"});
    for (auto& e : cyrillic)
        if (e.first == "PreLicence") e.first = "PreLi\xF1" "ence";
    auto problems = CheckModule(Write(cyrillic));
    const std::string all = All(problems);
    EXPECT_NE(all.find("key [PreLiсence] is [PreLicence] written with a non-ASCII look-alike letter"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("missing installer entry [PreLicence]"), std::string::npos) << all;
    // Exactly two problems: the look-alike key itself and the entry the installer then cannot
    // find. Nothing else is wrong in the module.
    EXPECT_EQ(problems.size(), 2u) << all;

    // Keeps CleanEntries' LangCharSet of 0, which the table below maps to code page 1252, so the
    // same kind of check runs in a Western code page.
    Entries western = CleanEntries();
    for (auto& e : western)
        if (e.first == "Next") e.first = "N\xE9xt";  // "é"
    EXPECT_NE(All(CheckModule(Write(western))).find("key [Néxt] is [Next] written"), std::string::npos);

    // A word in another script is no look-alike of an installer key.
    const std::string russianKey = Write(With(CleanEntries(), "LangCharSet", {"204"})) +
                                   "[\xCE\xF2\xEC\xE5\xED\xE0]\r\nx\r\n";  // "[Отмена]", as long as "Cancel"
    // Only the not-plain-ASCII report is required here; the look-alike wording must not be what
    // names this key.
    EXPECT_NE(All(CheckModule(russianKey)).find("is not plain ASCII"), std::string::npos);
}

TEST(ModuleCheck, IndentedKeyLinesAreNamed) {
    // Next is dropped from its place and appended with one leading blank. An indented line never
    // opens a key, so the checker must report both the indentation and the missing entry.
    std::string text = Write(Without(CleanEntries(), "Next")) + " [Next]\r\nNext\r\n\r\n";
    const std::string all = All(CheckModule(text));
    EXPECT_NE(all.find("the key line of [Next] is indented"), std::string::npos) << all;
    EXPECT_NE(all.find("missing installer entry [Next]"), std::string::npos) << all;
}

TEST(ModuleCheck, UnknownCodePageIsReported) {
    // Charset 255 gives no code page of its own, and locale 127 gives none either (see the {255,
    // 127, nullopt} row below). With nothing to go on, the checker cannot choose a code page.
    const std::string text = Write(With(With(CleanEntries(), "LangCharSet", {"255"}), "LangCode", {"127"}));
    EXPECT_NE(All(CheckModule(text)).find("cannot tell the module's code page"), std::string::npos);
}

// Found by fuzzing: each bad line made the checker decode the rest of the file
// again, so a damaged file of a few hundred kilobytes kept it busy for minutes to hours.
TEST(ModuleCheck, EveryBadLineOfALargeFileIsReportedOnce) {
    std::string module = "[LangCharSet]\r\n128\r\n\r\n";
    constexpr int kBadLines = 30000;
    for (int i = 0; i < kBadLines; ++i) module += "ok \x80 bad\r\n";
    module += "\x82\xA0";  // a whole character on the last line, without a break
    int reported = 0, lastLine = 0;
    // The module lacks nearly every entry, so the loop skips the missing-entry reports and counts
    // only decoding problems.
    for (const Problem& p : CheckModule(module)) {
        if (p.text.find("does not decode") == std::string::npos) continue;
        EXPECT_EQ(p.text, "byte 0x80 does not decode in Windows code page 932");
        EXPECT_EQ(p.line, lastLine ? lastLine + 1 : 4);
        lastLine = p.line;
        ++reported;
    }
    // Equal to kBadLines, so the whole character on the unterminated last line must not be
    // reported.
    EXPECT_EQ(reported, kBadLines);
}

// ModuleCodePage takes an optional charset and an optional locale and yields a code page, or
// nullopt when neither input leads to one.
TEST(CodePages, FromCharsetThenLocale) {
    struct Case {
        std::optional<int32_t> charset;
        std::optional<int32_t> lcid;
        std::optional<int> codePage;
    };
    // Either input may be absent. With both absent, or with values that map to nothing, the result
    // is nullopt.
    const Case cases[] = {
        {255, 1033, 1252},  {204, 1049, 1251},  {238, 1045, 1250}, {128, 1041, 932},
        {129, 1042, 949},   {134, 1028, 936},   // the charset decides over a Taiwan locale
        {1, 1031, 1252},    {1036, 1036, 1252}, // 1036 & 0xFF = 12: no charset, the locale tells
        {255, 3098, 1251},  {255, 2074, 1250},  {255, 1050, 1250}, {255, 2052, 936},
        {255, 1028, 950},   {255, 1026, 1251},  {255, 1029, 1250}, {255, 1046, 1252},
        {0, std::nullopt, 1252}, {std::nullopt, 1049, 1251}, {255, 127, std::nullopt},  // the invariant locale has no language
        {std::nullopt, std::nullopt, std::nullopt},
    };
    // An absent input prints as -1, so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(ModuleCodePage(c.charset, c.lcid), c.codePage)
            << c.charset.value_or(-1) << " " << c.lcid.value_or(-1);
}

// A failed Decode reports the byte offset of the first bad byte and keeps the text decoded before
// it. For "ab\x81c" in 1252 that is offset 2 and text "ab"; the "c" after it is not decoded.
TEST(CodePages, DecodingStopsAtTheFirstBadByte) {
    Decoded d = Decode("ab\x81" "c", 1252);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.badOffset, 2u);
    EXPECT_EQ(d.text, U"ab");
    d = Decode("\xCA\xE5\xEB\xEE", 1251);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, U"Кело");
    // A lead byte with nothing after it counts as bad at its own offset, here 0.
    d = Decode("\x83", 932);  // a lead byte cut off at the end
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.badOffset, 0u);

    // One converter for many texts: a cut character does not spill into the next.
    const Decoder sjis(932);
    // The first call fails on a cut character. The next call on the same converter must start
    // clean, so a whole two-byte character then decodes to one code point.
    EXPECT_FALSE(sjis("\x83").ok);
    d = sjis("\x82\xA0");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, U"\u3042");
}

}  // namespace
}  // namespace kelo::lngcheck
