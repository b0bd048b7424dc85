/*
 * Tests the pure helpers behind console capture. They draw eight-letter temp names from the seeded
 * platform generator, join the temp folder and a name, build a "/c command > file" line with
 * quoting, and turn the captured file's text into lines that each end in CRLF.
 */
#include "probes/console_capture.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

namespace kelo::probes {
namespace {

TEST(ConsoleCapture, TempNamesAreEightLowerCaseLettersFromTheGenerator) {
    platform::SeedRandom(12345);
    std::set<std::string> names;
    std::set<char> letters;
    for (int i = 0; i < 200; ++i) {
        std::string name = TempFileLetters();
        ASSERT_EQ(name.size(), 8u);
        for (char c : name) {
            ASSERT_TRUE(c >= 'a' && c <= 'z') << name;
            letters.insert(c);
        }
        names.insert(name);
    }
    // 200 distinct names from one seed means no name repeated within the run.
    EXPECT_EQ(names.size(), 200u);
    EXPECT_EQ(letters.size(), 26u);  // every letter can be drawn, "z" included

    // The same seed gives the same names: a test can predict them.
    platform::SeedRandom(12345);
    std::string first = TempFileLetters();
    platform::SeedRandom(12345);
    EXPECT_EQ(TempFileLetters(), first);
}

TEST(ConsoleCapture, TempPathAddsABackslashOnlyWhereMissing) {
    EXPECT_EQ(TempFilePath("C:\\Temp", "abcdefgh"), "C:\\Temp\\abcdefgh");
    EXPECT_EQ(TempFilePath("C:\\Temp\\", "abcdefgh"), "C:\\Temp\\abcdefgh");
    EXPECT_EQ(TempFilePath("", "abcdefgh"), "abcdefgh");  // "Temp" unset: the current folder
}

// The output path is quoted even when it has no blanks, as the second case shows.
TEST(ConsoleCapture, CommandLineQuotesTheOutputPath) {
    EXPECT_EQ(ConsoleCommandLine("C:\\windows\\system32\\cmd.exe", "ver", "C:\\My Temp\\abcdefgh"),
              "C:\\windows\\system32\\cmd.exe /c ver > \"C:\\My Temp\\abcdefgh\"");
    EXPECT_EQ(ConsoleCommandLine("cmd.exe", "ver", "abcdefgh"), "cmd.exe /c ver > \"abcdefgh\"");
}

TEST(ConsoleCapture, CommandLineQuotesAComSpecWithBlanks) {
    EXPECT_EQ(ConsoleCommandLine("C:\\Program Files\\Shell\\cmd.exe", "ver", "C:\\T\\abcdefgh"),
              "\"C:\\Program Files\\Shell\\cmd.exe\" /c ver > \"C:\\T\\abcdefgh\"");
    // A shell path that is already quoted is not quoted a second time.
    EXPECT_EQ(ConsoleCommandLine("\"C:\\Program Files\\cmd.exe\"", "ver", "x"),
              "\"C:\\Program Files\\cmd.exe\" /c ver > \"x\"");
}

// A lone LF or a lone CR each becomes CRLF, and "\r\r\n" counts as two line ends. A missing final
// ending is added, and an empty file gives one CRLF. NUL bytes pass through, which is why that
// case is built with an explicit length of 5.
TEST(ConsoleCapture, LinesEachEndInCrLf) {
    struct {
        std::string file;
        std::string lines;
    } cases[] = {
        {"", "\r\n"},
        {"\r\n", "\r\n"},
        {"\r\nMicrosoft Windows 6.3.9600\r\n", "\r\nMicrosoft Windows 6.3.9600\r\n"},
        {"one\ntwo\n", "one\r\ntwo\r\n"},
        {"one\rtwo", "one\r\ntwo\r\n"},
        {"no ending", "no ending\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\r\r\nb", "a\r\n\r\nb\r\n"},
        {std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
    };
    // PrintToString shows control characters and NUL bytes readably in failure messages.
    for (const auto& c : cases) EXPECT_EQ(CapturedLines(c.file), c.lines) << testing::PrintToString(c.file);
}

}  // namespace
}  // namespace kelo::probes
