/*
 * Tests RunConsoleCommand, which the tests expect to run a command through the interpreter named
 * by ComSpec and send its output to a file of eight random lowercase letters in %Temp%, or in the
 * current folder when Temp is unset. The output comes back converted from the OEM to the ANSI code
 * page, and the file is gone afterwards. The fixture gives every test an empty folder as Temp and
 * restores Temp, ComSpec and the current folder, so one test's settings never reach the next. Some
 * tests reseed the random generator so they can learn ahead of time the names TempFileLetters will
 * draw.
 */
#include "probes/console_command.h"

#include "platform/random.h"
#include "probes/console_capture.h"
#include "temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelo::probes {
namespace {

using testing::FilesIn;

// Returns nullopt only when the variable is not set; the buffer holds the longest value an
// environment variable can have.
std::optional<std::string> Environment(const char* name) {
    char buffer[32768];
    DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // A length of 0 also comes back for a variable that is set but empty, so the error code is
    // what tells "absent" from "".
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string(buffer, length);
}

// Passing nullptr for nullopt removes the variable, so a variable that was unset in SetUp is unset
// again afterwards.
void SetEnvironment(const char* name, const std::optional<std::string>& value) {
    ::SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Inside this void helper an ASSERT failure only returns from the helper; the calling test
    // goes on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::string ReadTextFile(const std::string& path) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The marker text cannot equal any planted content, so a deleted file fails the comparison.
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    // A single read of at most 256 bytes is enough for the short texts planted here.
    char buffer[256];
    DWORD read = 0;
    ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    ::CloseHandle(file);
    return std::string(buffer, read);
}

// True only for exactly eight characters, each between 'a' and 'z'.
bool IsEightLetterName(const std::string& name) {
    if (name.size() != 8) return false;
    for (char c : name)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// Each test gets its own empty folder as "Temp"; the environment and the
// current folder are restored afterwards.
class ConsoleCommandTest : public ::testing::Test {
protected:
    // Everything a test may change is saved before Temp is pointed at the test folder.
    void SetUp() override {
        savedTemp_ = Environment("Temp");
        savedComSpec_ = Environment("ComSpec");
        char current[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, current);
        savedCurrent_ = current;

        // The folder must start empty, because each test later checks it is empty to show the
        // capture file was deleted.
        ASSERT_TRUE(FilesIn(folder_).empty()) << folder_;
        ::SetEnvironmentVariableA("Temp", folder_.c_str());
    }
    void TearDown() override {
        SetEnvironment("Temp", savedTemp_);
        SetEnvironment("ComSpec", savedComSpec_);
        ::SetCurrentDirectoryA(savedCurrent_.c_str());
    }

    testing::TempFolder temp_{"console"};
    // Paths are built as folder_ + "\\name", which is why the trailing backslash is left off.
    std::string folder_ = temp_.Folder();  // without its trailing backslash

private:
    std::optional<std::string> savedTemp_, savedComSpec_;
    std::string savedCurrent_;
};

TEST_F(ConsoleCommandTest, VerGivesTheVersionInCrLfLines) {
    std::string output = RunConsoleCommand("ver");
    EXPECT_NE(output.find("Microsoft Windows"), std::string::npos) << output;
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
    // Every CR must be followed by LF and every LF preceded by CR; the earlier check that the
    // output ends in "\r\n" keeps i + 1 inside the string for the last CR.
    for (size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\r') {
            EXPECT_EQ(output[i + 1], '\n') << "at " << i;
        }
        if (output[i] == '\n') {
            EXPECT_EQ(output[i - 1], '\r') << "at " << i;
        }
    }
    EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(ConsoleCommandTest, OutputGoesToEightRandomLettersInTemp) {
    // The file exists while the command runs, so the listing shows its name.
    std::string output = RunConsoleCommand("dir /b \"" + folder_ + "\"");
    // 10 is 8 letters plus CRLF. The folder started empty, so the only entry listed is the capture
    // file itself.
    ASSERT_EQ(output.size(), 10u) << output;
    EXPECT_TRUE(IsEightLetterName(output.substr(0, 8))) << output;
    EXPECT_EQ(output.substr(8), "\r\n");
    EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(ConsoleCommandTest, WithoutTempTheFileLiesInTheCurrentFolder) {
    ::SetEnvironmentVariableA("Temp", nullptr);
    ASSERT_TRUE(::SetCurrentDirectoryA(folder_.c_str()));
    std::string output = RunConsoleCommand("dir /b");
    ASSERT_EQ(output.size(), 10u) << output;
    EXPECT_TRUE(IsEightLetterName(output.substr(0, 8))) << output;
    EXPECT_TRUE(FilesIn(folder_).empty());
}

// A command that prints nothing, or that fails, still yields a single "\r\n", never an empty
// string.
TEST_F(ConsoleCommandTest, SilentOrFailingCommandsGiveOneEmptyLineAndLeaveNoFile) {
    for (const char* command : {"rem nothing", "exit 3", "kelo_no_such_command_here"}) {
        EXPECT_EQ(RunConsoleCommand(command), "\r\n") << command;
        EXPECT_TRUE(FilesIn(folder_).empty()) << command;
    }
}

// An interpreter that is named but cannot start gives "\r\n". Compare the next test, where nothing
// runs and the result is "".
TEST_F(ConsoleCommandTest, AnInterpreterThatCannotStartGivesOneEmptyLine) {
    ::SetEnvironmentVariableA("ComSpec", "C:\\kelo-missing\\cmd.exe");
    EXPECT_EQ(RunConsoleCommand("ver"), "\r\n");
    EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(ConsoleCommandTest, WithoutComSpecNothingRuns) {
    ::SetEnvironmentVariableA("ComSpec", nullptr);
    EXPECT_EQ(RunConsoleCommand("ver"), "");
    // The 300 x's plus the prefix go past MAX_PATH, so this ComSpec is treated like an unset one.
    std::string tooLong = "C:\\" + std::string(300, 'x') + "\\cmd.exe";  // beyond 260 characters
    ::SetEnvironmentVariableA("ComSpec", tooLong.c_str());
    EXPECT_EQ(RunConsoleCommand("ver"), "");
    EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(ConsoleCommandTest, AMissingTempFolderGivesOneEmptyLine) {
    ::SetEnvironmentVariableA("Temp", (folder_ + "\\missing").c_str());
    EXPECT_EQ(RunConsoleCommand("ver"), "\r\n");
    EXPECT_TRUE(FilesIn(folder_).empty());
}

// A file that already has the drawn name is neither written, read nor deleted:
// other letters are drawn.
TEST_F(ConsoleCommandTest, AnExistingFileIsNeverTakenOver) {
    // The same seed before TempFileLetters and before the command makes the command's first draw
    // equal `taken`, so the planted file is hit on the first try.
    platform::SeedRandom(4242);
    std::string taken = TempFileLetters();
    WriteTextFile(folder_ + "\\" + taken, "planted\r\n");
    platform::SeedRandom(4242);

    EXPECT_EQ(RunConsoleCommand("echo fresh"), "fresh \r\n");  // echo keeps the blank before ">"
    // Only the planted file remains: the capture under other letters was deleted, and the planted
    // file was left alone.
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{taken});
    EXPECT_EQ(ReadTextFile(folder_ + "\\" + taken), "planted\r\n");
}

TEST_F(ConsoleCommandTest, WhenEveryNameIsTakenTheCommandDoesNotRun) {
    platform::SeedRandom(99);
    std::vector<std::string> taken;
    for (int i = 0; i < 64; ++i) {  // more than any number of tries
        taken.push_back(TempFileLetters());
        WriteTextFile(folder_ + "\\" + taken.back(), "planted");
    }
    platform::SeedRandom(99);

    // If the command ran, a "marker" file would appear and the count below would be one higher
    // than the planted names.
    EXPECT_EQ(RunConsoleCommand("echo ran> \"" + folder_ + "\\marker\""), "\r\n");
    EXPECT_EQ(FilesIn(folder_).size(), taken.size());
    for (const std::string& name : taken) EXPECT_EQ(ReadTextFile(folder_ + "\\" + name), "planted") << name;
}

// The same text written in an OEM code page and in the matching ANSI code page.
struct CodePageText {
    UINT oem, ansi;
    std::string oemText, ansiText;
};

// Accented Latin and Russian text in the code-page pairs of the test locales.
const CodePageText kTexts[] = {
    {437, 1252, "\x82t\x82 \x81\xA4", "\xE9t\xE9 \xFC\xF1"},  // "été üñ"
    {850, 1252, "\x82t\x82 \x81\xA4", "\xE9t\xE9 \xFC\xF1"},
    // "Привет, мир"
    {866, 1251, "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"},
};

// Returns nullptr when no sample matches both of the system's current code pages; the tests then
// skip.
const CodePageText* TextForThisLocale() {
    for (const CodePageText& t : kTexts)
        if (t.oem == ::GetOEMCP() && t.ansi == ::GetACP()) return &t;
    return nullptr;
}

TEST(OemTextToAnsi, ConvertsKeepingTheLength) {
    const CodePageText* t = TextForThisLocale();
    if (!t) GTEST_SKIP() << "no sample for OEM " << ::GetOEMCP() << " / ANSI " << ::GetACP();
    EXPECT_EQ(OemTextToAnsi(t->oemText), t->ansiText);
    EXPECT_EQ(OemTextToAnsi(""), "");
    // NUL bytes do not end the text.
    std::string withNul = t->oemText + std::string(1, '\0') + t->oemText;
    EXPECT_EQ(OemTextToAnsi(withNul), t->ansiText + std::string(1, '\0') + t->ansiText);
    EXPECT_EQ(OemTextToAnsi("ver 6.3\r\n"), "ver 6.3\r\n");
}

// The interpreter writes what it echoes in the OEM code page; the capture
// gives it back in the ANSI code page it was typed in.
TEST_F(ConsoleCommandTest, OemOutputComesBackInTheAnsiCodePage) {
    const CodePageText* t = TextForThisLocale();
    if (!t) GTEST_SKIP() << "no sample for OEM " << ::GetOEMCP() << " / ANSI " << ::GetACP();
    // The blank before CRLF is the one echo keeps, as in AnExistingFileIsNeverTakenOver.
    EXPECT_EQ(RunConsoleCommand("echo " + t->ansiText), t->ansiText + " \r\n");
    EXPECT_TRUE(FilesIn(folder_).empty());
}

}  // namespace
}  // namespace kelo::probes
