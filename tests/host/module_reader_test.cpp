/*
 * Follows a module from raw bytes to usable values. The bytes are split into lines: CR LF or a
 * bare LF ends a line, a lone CR is dropped, Ctrl-Z ends the file, and an interrupted read loses
 * an unfinished last line. A line opens a key only when '[' starts it and the key, with ASCII
 * letters folded, is closed by ']'. The entry is the block of value lines after the first such
 * line. Numbers and %1 to %4 placeholders are then read from those values, and the hostile-input
 * tests check that damaged, huge or NUL-laden files still get the answers these rules give.
 */
#include "lang/module_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kelo::lang {
namespace {

using Lines = std::vector<std::string>;

// Reads in binary so that CR LF and Ctrl-Z bytes reach the reader unchanged. A file that cannot be
// opened yields an empty string, which ShippedLayoutFixture stops on.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(KELO_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ModuleLines, LineBreaksCtrlZAndTheLastLine) {
    struct Case {
        const char* name;
        std::string bytes;
        bool truncated;
        Lines lines;
    };
    // The `truncated` flag marks a read that failed. Then a last line without a break is dropped,
    // unless a Ctrl-Z before the failure had already ended the file.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", false, {"a", "b"}},
        {"bare LF", "a\nb\n", false, {"a", "b"}},
        {"last line without a break", "a\r\nb", false, {"a", "b"}},
        {"a lone CR is dropped, it ends no line", "a\rb\r\nc", false, {"ab", "c"}},
        {"CR before CR LF", "a\r\r\nb", false, {"a", "b"}},
        {"empty lines stay", "\r\n\r\nx\r\n", false, {"", "", "x"}},
        {"Ctrl-Z ends the file", "a\r\nb\x1A\r\nc\r\n", false, {"a", "b"}},
        {"Ctrl-Z at a line start", "a\r\n\x1A" "b", false, {"a"}},
        {"empty file", "", false, {}},
        {"a read that failed mid-line loses that line", "a\r\nbc", true, {"a"}},
        {"a read that failed at a break keeps every line", "a\r\nb\r\n", true, {"a", "b"}},
        {"Ctrl-Z read before the failure ends the file", "a\r\nb\x1A", true, {"a", "b"}},
        {"NUL bytes are text", std::string("a\0b\r\n", 5), false, {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitModuleLines(c.bytes, c.truncated), c.lines) << c.name;
}

// Keys are passed in lower case. The line must start with '[' at once, then the key with only
// ASCII letters folded, then ']'; anything after ']' is ignored. Bytes above 0x7F match only the
// same byte, so "[\xC0]" does not open the key "\xE0".
TEST(ModuleKeyLines, WhichLinesIntroduceTheKey) {
    struct Case {
        std::string line;
        const char* key;
        bool introduces;
    };
    const Case cases[] = {
        {"[LangVer]", "langver", true},
        {"[LANGVER]   ", "langver", true},        // capitals and trailing blanks
        {"[LangVer]\t", "langver", true},
        {"[Langcode]", "langcode", true},
        {"[LangVer] the module's version", "langver", true},  // text after "]" ignored
        {"[LangVer]x", "langver", true},
        {" [LangVer]", "langver", false},          // a blank before the bracket
        {"\t[LangVer]", "langver", false},
        {"[LangVersion]", "langver", false},       // a longer word is another key
        {"[LangVer", "langver", false},
        {"[ LangVer]", "langver", false},
        {"LangVer]", "langver", false},
        {"* [LangVer] changed", "langver", false},  // change-log lines
        {"[PreLi\xF1" "ence]", "prelicence", false},  // look-alike letter (Cyrillic "s" in 1251)
        {"[PRELICENCE]", "prelicence", true},
        {"[\xC0]", "\xE0", false},                 // non-ASCII bytes do not fold
        {"[\xE0]", "\xE0", true},
        {"[]", "", true},
        {"[", "langver", false},
        {"", "langver", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntroducesKey(c.line, c.key), c.introduces) << c.line << " / " << c.key;
}

// The line right after the key line is always the first value, even when it is blank, empty or
// looks like a key. Later lines extend the block until an empty line, a line of only spaces and
// tabs, or the end of the file. Only the first key line that opens the key counts.
TEST(ModuleEntries, ValueLines) {
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        Lines value;
    };
    const Case cases[] = {
        {"one line", "[Next]\r\nNext\r\n\r\n", "next", {"Next"}},
        {"block up to the blank line", "[K]\r\na\r\n  b\r\n\r\nc\r\n", "k", {"a", "  b"}},
        {"block up to a line of only blanks", "[K]\r\na\r\nb\r\n \t \r\nc\r\n", "k", {"a", "b"}},
        {"block up to the end of the file", "[K]\r\na\r\nb", "k", {"a", "b"}},
        {"first value line kept as it stands", "[K]\r\n  a  \r\nb \r\n", "k", {"  a  ", "b "}},
        {"first value line of blanks", "[K]\r\n   \r\nb\r\n", "k", {"   ", "b"}},
        {"first value line that looks like a key", "[K]\r\n[Next]\r\nx\r\n", "k", {"[Next]", "x"}},
        {"a key line inside a block is value", "[K]\r\na\r\n[L]\r\nb\r\n\r\n", "k", {"a", "[L]", "b"}},
        {"key line as the last line", "x\r\n[K]", "k", {}},
        {"key line as the last line with a break", "x\r\n[K]\r\n", "k", {}},
        {"empty first value line", "[Next]\r\n\r\nNext\r\n", "next", {""}},
        {"first occurrence wins", "[Cancel]\r\none\r\n\r\n[Cancel]\r\ntwo\r\n", "cancel", {"one"}},
        {"first occurrence wins even when empty", "[Cancel]\r\n\r\n[Cancel]\r\ntwo\r\n", "cancel", {""}},
        {"missing key", "[Other]\r\nx\r\n", "next", {}},
        {"indented key line is commentary", " [Next]\r\nx\r\n[Next]\r\ny\r\n", "next", {"y"}},
        {"longer word skipped", "[LangVersion]\r\n1\r\n\r\n[LangVer]\r\n2\r\n", "langver", {"2"}},
        {"after Ctrl-Z nothing counts", "[A]\r\nx\x1A\r\n[B]\r\ny\r\n", "b", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindEntry(c.text, c.key).lines, c.value) << c.name;
}

// HasText is false both for a missing entry and for one whose first line is empty. A first line of
// blanks counts as text.
TEST(ModuleEntries, AbsentAndEmptyFirstLinesHaveNoText) {
    EXPECT_FALSE(FindEntry("[Next]\r\n\r\n", "next").HasText());
    EXPECT_FALSE(FindEntry("[Other]\r\nx\r\n", "next").HasText());
    EXPECT_FALSE(FindEntry("[Next]", "next").HasText());
    EXPECT_TRUE(FindEntry("[Next]\r\n \r\n", "next").HasText());  // blanks are text
    EXPECT_EQ(FindEntry("[Next]\r\n \r\n", "next").FirstLine(), " ");
}

// JoinBlock joins the lines with CR LF. With true as its second argument it leaves out the first
// line, so a one-line entry gives an empty string.
TEST(ModuleEntries, JoinedBlocks) {
    ModuleEntry licence{{"Preparation for %1 setup", "Kelo End-User Licence Agreement:"}};
    EXPECT_EQ(JoinBlock(licence, false),
              "Preparation for %1 setup\r\nKelo End-User Licence Agreement:");
    EXPECT_EQ(JoinBlock(licence, true), "Kelo End-User Licence Agreement:");
    EXPECT_EQ(JoinBlock(ModuleEntry{{"only"}}, true), "");
    EXPECT_EQ(JoinBlock(ModuleEntry{}, false), "");
    EXPECT_EQ(JoinBlock(ModuleEntry{{"1033", "2057", "3081"}}, false), "1033\r\n2057\r\n3081");
}

// A module laid out as the shipped ones are: header, change log, separators,
// headings, descriptions, one entry written with a look-alike letter.
TEST(ModuleEntries, ShippedLayoutFixture) {
    // ASSERT stops here if the fixture could not be read, instead of reporting every entry as
    // missing.
    const std::string text = ReadFixture("layout.lng");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(FindEntry(text, "langver").lines, Lines{"2860"});
    EXPECT_EQ(FindEntry(text, "langcode").lines, (Lines{"1033", "2057", "3081"}));
    // The fixture spells this key only with a look-alike letter, so a search for the ASCII key
    // finds nothing.
    EXPECT_EQ(FindEntry(text, "prelicence").lines, Lines{});  // only the look-alike spelling
    EXPECT_EQ(FindEntry(text, "olderfilever").lines,
              (Lines{"The file %1 on your disk is newer than the one being installed.",
                     "Replace it with the older one?"}));
    EXPECT_EQ(FindEntry(text, "licencetext").lines.size(), 3u);
    EXPECT_EQ(FindEntry(text, "next").lines, Lines{"Next"});
    EXPECT_EQ(FindEntry(text, "cancel").lines, Lines{"Cancel"});  // first of two
}

// Modules that a damaged download, disk or editor can produce: every reader
// gives an answer, and the same answer the format rules give for a small file.
TEST(ModuleHostileInput, HeadersAndKeysWithoutValues) {
    const std::string headerOnly = "English language module 2860 for Kelo 2.8.\r\n======================\r\n";
    for (const char* key : {"langver", "langcode", "next"}) EXPECT_TRUE(FindEntry(headerOnly, key).lines.empty()) << key;

    // A key line as the last line, with or without a break; keys back to back.
    EXPECT_FALSE(FindEntry("[LangVer]", "langver").HasText());
    EXPECT_FALSE(FindEntry("[LangVer]\r\n", "langver").HasText());
    // The value block starts on the line right after the key line, so the key line of Cancel
    // becomes Next's first value.
    EXPECT_EQ(FindEntry("[Next]\r\n[Cancel]\r\nCancel\r\n", "next").lines, (Lines{"[Cancel]", "Cancel"}));
    // A value without a line end is read, unless reading stopped inside it.
    EXPECT_EQ(FindEntry("[LangVer]\r\n2860", "langver").FirstLine(), "2860");
    // The third argument marks the read as stopped early. The unfinished last line is then dropped
    // as SplitModuleLines drops it, so the value is gone.
    EXPECT_FALSE(FindEntry("[LangVer]\r\n2860", "langver", true).HasText());
}

TEST(ModuleHostileInput, NulBytesAreOrdinaryText) {
    using namespace std::string_literals;
    // NUL bytes sit inside a key and inside values. The first key line, holding a NUL, is a
    // different key from LangVer, so only the second block is LangVer's value.
    const std::string module = "[Lang\0Ver]\r\n1\r\n\r\n[LangVer]\r\n28\0" "60\r\nnext\0line\r\n"s;
    const ModuleEntry version = FindEntry(module, "langver");
    EXPECT_EQ(version.lines, (Lines{"28\0" "60"s, "next\0line"s}));
    // The NUL makes "28\060" no number at all, rather than the 28 before it.
    EXPECT_FALSE(ParseModuleInteger(version.FirstLine()).has_value());
    EXPECT_EQ(FindEntry(module, "lang\0ver"s).FirstLine(), "1");
}

TEST(ModuleHostileInput, LongLinesAndLongRunsOfSeparators) {
    const std::string megabyte(1 << 20, '=');
    std::string module = megabyte + "\r\n";
    for (int i = 0; i < 20000; ++i) module += "======================\r\n";
    module += "[" + megabyte + "]\r\n" + megabyte + "\r\n\r\n[LangVer]\r\n" + std::string(1 << 20, '7') +
              "\r\n\r\n[LangName]\r\n" + megabyte + "\r\n";
    const Lines lines = SplitModuleLines(module);
    // 1 megabyte line, 20000 separator lines, then 8 more: the long key, its value, a blank,
    // [LangVer], the digits, a blank, [LangName] and its value. That makes 20009.
    ASSERT_EQ(lines.size(), 20009u);
    EXPECT_EQ(FindEntry(lines, "langname").FirstLine(), megabyte);
    EXPECT_TRUE(FindEntry(lines, megabyte).HasText());
    // A number of a million digits is out of range, not an overflow.
    EXPECT_EQ(FindEntry(lines, "langver").FirstLine().size(), 1u << 20);
    EXPECT_FALSE(ParseModuleInteger(FindEntry(lines, "langver").FirstLine()).has_value());
    EXPECT_FALSE(ParseModuleInteger("0x" + std::string(100000, 'f')).has_value());
    // Leading zeros do not count toward the range: 100000 zeros followed by 42 still read as 42.
    EXPECT_EQ(ParseModuleInteger(std::string(100000, '0') + "42"), 42);
}

// Builds the key "k?y" with every byte value except CR, LF and Ctrl-Z, and puts it in a module
// with one value line.
TEST(ModuleHostileInput, EveryByteValueInAKey) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '\r' || c == '\n' || c == '\x1A') continue;  // these end the line or the file
        const std::string key = std::string("k") + c + "y";
        const std::string module = "[" + key + "]\r\nvalue\r\n";
        // Asked for in lower case, as the installer asks.
        const char asked = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        EXPECT_EQ(FindEntry(module, std::string("k") + asked + "y").FirstLine(), "value") << b;
        // Only ASCII letters fold: a byte that differs only in bit 5 is another key.
        const char other = static_cast<char>(b ^ 0x20);
        const bool folds = (asked >= 'a' && asked <= 'z');
        if (!folds && other != '\r' && other != '\n') {
            EXPECT_FALSE(FindEntry(module, std::string("k") + other + "y").HasText()) << b;
        }
    }
}

// Leading spaces, a sign, and the hex prefixes $, x, X, 0x and 0X are accepted. Values cover the
// whole int32 range, including its minimum.
TEST(ModuleIntegers, ValidForms) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"2860", 2860},        {"  2860", 2860},      {"+7", 7},
        {"-7", -7},            {"0", 0},              {"007", 7},
        {"$1F", 31},           {"$ff", 255},          {"x1f", 31},
        {"X1F", 31},           {"0x1F", 31},          {"0X10", 16},
        {"-$10", -16},         {" -0x10", -16},       {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
        {"1036", 1036},
    };
    for (const Case& c : cases) {
        auto v = ParseModuleInteger(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

// Rejected: empty text, trailing blanks, a leading tab (where leading spaces pass), a sign or
// prefix with no digits, a blank after the sign, two signs, and values outside int32. Hex above
// $7FFFFFFF is rejected and does not wrap to a negative number.
TEST(ModuleIntegers, InvalidForms) {
    const char* cases[] = {
        "",           " ",          "2860 ",       "2860\t",     "\t2860",
        "28a0",       "2860x",      "+",           "-",          "$",
        "0x",         "x",          "- 5",         "+-5",        "1.0",
        "2147483648", "-2147483649", "$80000000",  "$FFFFFFFF",  "99999999999999999999",
        "$G",         "1e3",        "0b101",       "٣",
    };
    for (const char* c : cases) EXPECT_FALSE(ParseModuleInteger(c).has_value()) << '"' << c << '"';
}

TEST(ModuleIntegers, CharsetUsesItsLowByte) {
    // 1036 is 0x40C, so its low byte is 12. This is why charset 1036 behaves as charset 12 in
    // FromCharsetThenLocale.
    EXPECT_EQ(*ParseModuleInteger("1036") & 0xFF, 12);
}

// Splits only at CR LF. Empty input gives one empty piece, and a trailing CR LF gives an empty
// last piece.
TEST(ModuleBlocks, SplitAtCrLf) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(SplitBlock("1033\r\n2057\r\n3081"), (Pieces{"1033", "2057", "3081"}));
    EXPECT_EQ(SplitBlock("1033"), Pieces{"1033"});
    EXPECT_EQ(SplitBlock(""), Pieces{""});
    EXPECT_EQ(SplitBlock("a\r\n"), (Pieces{"a", ""}));
}

// Placeholders are replaced as a chain over the growing text. Every %1 is replaced by the first
// argument, then every %2 by the second, and so on up to %4. The chain stops at the first
// placeholder the text no longer holds.
TEST(Placeholders, TheChainOfOneToFour) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> args;
        std::string result;
    };
    // Trace of "%1" with {"%2","%3","!"}: step one gives "%2", step two gives "%3", and step three
    // gives "!". An argument's own %1 is never replaced, because step one is already past.
    const Case cases[] = {
        {"first then second", "Setup of %1 (%2)", {"Kelo 2.8", "desc"}, "Setup of Kelo 2.8 (desc)"},
        {"no %1 stops the chain", "only %2 here", {"a", "b"}, "only %2 here"},
        {"%1 twice", "%1 and %1", {"x"}, "x and x"},
        {"%3 missing stops before %4", "%1 %2 %4", {"a", "b", "c", "d"}, "a b %4"},
        {"all four", "%4%3%2%1", {"a", "b", "c", "d"}, "dcba"},
        {"an argument's %2 is replaced next", "%1", {"<%2>", "two"}, "<two>"},
        {"an argument's %1 is not replaced again", "%1", {"%1%1"}, "%1%1"},
        {"%2 made by the first step starts the second", "%1", {"%2", "%3", "!"}, "!"},
        {"case-sensitive and exact", "%10 and % 1", {"x"}, "x0 and % 1"},
        {"missing arguments count as empty", "[%1][%2]", {"a"}, "[a][]"},
        {"empty text", "", {"a"}, ""},
        {"no placeholders", "plain", {}, "plain"},
        {"%5 is never a placeholder", "%1 %5", {"a"}, "a %5"},
    };
    for (const Case& c : cases) EXPECT_EQ(SubstitutePlaceholders(c.text, c.args), c.result) << c.name;

    // The same chain over decoded text, whose arguments may come from other
    // code pages.
    const auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    for (const Case& c : cases) {
        std::vector<std::wstring> args;
        for (const std::string& a : c.args) args.push_back(wide(a));
        EXPECT_EQ(SubstitutePlaceholders(wide(c.text), args), wide(c.result)) << c.name;
    }
    EXPECT_EQ(SubstitutePlaceholders(std::wstring(L"%1 \u2192 %2"), {L"\u30B1\u30ED", L"C:\\\u8868"}),
              L"\u30B1\u30ED \u2192 C:\\\u8868");
}

}  // namespace
}  // namespace kelo::lang
