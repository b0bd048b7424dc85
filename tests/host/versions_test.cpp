#include "install/versions.h"

#include <gtest/gtest.h>

namespace kelo::install {
namespace {

TEST(IsOlderVersion, ComparesPartsAsNumbersWithTheConversionRules) {
    struct Case {
        const char* fresh;
        const char* installed;
        bool older;
    } cases[] = {
        {"2.8.6.4", "2.8.6.10", true},  // numbers, not text
        {"2.8.6.10", "2.8.6.4", false},
        {"2.8.6.4", "2.8.6.4", false},
        {"2.8.6.4", "2.9.0.0", true},
        {"3.0.0.0", "2.9.9.9", false},
        {"2.8.6.4", "2.8.6d.84", false},  // installed part does not convert
        {"2.8.6d.84", "2.8.6.4", true},   // new part does not convert
        {"x.1", "y.1", false},            // installed fails first
        {"1.2", "1.2.1", true},           // new keeps its part 1 from pass one
        {"1.2.1", "1.2", false},
        {"1.2.3.4.5", "1.2.3.4.6", false},  // the installed rest "4.6" does not convert
        {"1,2,3,4", "1.2.3.4", true},     // no dot: first part 0
        {"", "2.8.6.4", true},
        {"2.8.6.4", "", false},           // installed part 0 against 2
        {"-1.0.0.0", "0.0.0.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fresh) + " vs installed " + c.installed);
        EXPECT_EQ(IsOlderVersion(c.fresh, c.installed), c.older);
    }
}

TEST(IsOlderVersion, TheRestIsComparedAfterThreeEqualParts) {
    EXPECT_TRUE(IsOlderVersion("2.8.6.9", "2.8.6.10"));
    EXPECT_FALSE(IsOlderVersion("2.8.6.4", "2.8.6.4x"));  // installed rest fails
    EXPECT_TRUE(IsOlderVersion("2.8.6.4x", "2.8.6.4"));   // new rest fails
}

TEST(OlderFileRule, ExecutablesNeedAnInstalledVersionAndADifference) {
    EXPECT_TRUE(CompareExeVersions("2.8.6.4", "2.8.6.10").older);
    EXPECT_FALSE(CompareExeVersions("2.8.6.4", "").older);   // no installed version
    EXPECT_TRUE(CompareExeVersions("", "2.8.6.4").older);    // a new file without one is lower
    // Equal strings are never older, even where the parts fail to convert.
    EXPECT_FALSE(CompareExeVersions("2.8.6d.84", "2.8.6d.84").older);
    const OlderCheck check = CompareExeVersions("2.8.6.4", "2.8.7.0");
    EXPECT_EQ(check.installedText, "2.8.7.0");
    EXPECT_EQ(check.newText, "2.8.6.4");
}

TEST(OlderFileRule, NumbersCompareSignedAndReadAsDecimal) {
    OlderCheck check = CompareNumbers(16, 20);
    EXPECT_TRUE(check.older);
    EXPECT_EQ(check.installedText, "20");
    EXPECT_EQ(check.newText, "16");
    EXPECT_FALSE(CompareNumbers(16, 16).older);
    EXPECT_FALSE(CompareNumbers(35, 0).older);  // nothing found in the installed file
    EXPECT_TRUE(CompareNumbers(-1, 0).older);
}

TEST(OlderFileRule, TypesAreCaseSensitiveAndBangPathsAreNeverCompared) {
    EXPECT_EQ(VersionKindOf("exe"), VersionKind::Exe);
    EXPECT_EQ(VersionKindOf("3bs"), VersionKind::Bank3bs);
    EXPECT_EQ(VersionKindOf("cok"), VersionKind::Cok);
    EXPECT_EQ(VersionKindOf("pak"), VersionKind::Pak);
    EXPECT_EQ(VersionKindOf("lng"), VersionKind::Lng);
    EXPECT_EQ(VersionKindOf("EXE"), VersionKind::None);
    EXPECT_EQ(VersionKindOf("dll"), VersionKind::None);
    EXPECT_TRUE(LngVersionsCompared("C:\\Kelo\\language\\english.lng"));
    EXPECT_FALSE(LngVersionsCompared("C:\\Kelo\\language\\!codes.lng"));
    EXPECT_FALSE(LngVersionsCompared("C:\\Ke!o\\language\\english.lng"));
}

TEST(HeaderNumber, LittleEndianUnsignedAndZeroWhenTheFileIsTooShort) {
    using namespace std::string_literals;
    struct Case {
        std::string start;
        HeaderField field;
        std::int32_t number;
    } cases[] = {
        {"keac\0\0\x10rest"s, k3bsVersionField, 16},
        {"keac\0\0\xFE"s, k3bsVersionField, 254},   // unsigned byte
        {"keac\0\0"s, k3bsVersionField, 0},          // six bytes: the byte is missing
        {"kedw\0\xBF\0"s, kCokVersionField, 191},
        {"kedw\0\xFF\xFF"s, kCokVersionField, 65535},
        {"kedw\0\xBF"s, kCokVersionField, 0},        // one byte of two
        {"kpak\0\0\x34\x12"s, kPakVersionField, 0x1234},
        {""s, kPakVersionField, 0},
        {"\xFF\xFF\xFF\xFF"s, HeaderField{0, 4}, -1},  // the widest field fills 32 bits
        {"abcd"s, HeaderField{0xFFFFFFFF, 1}, 0},      // an offset near 4 GB
        {"abcdefgh"s, HeaderField{0, 5}, 0},           // no field is wider than 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderNumber(c.start, c.field), c.number) << c.field.offset << "/" << c.field.width;
}

// An executable's version block from a damaged file: Windows reports where a
// value lies, and only bytes inside the block are read.
TEST(VersionBlock, ValuesAreReadOnlyInsideTheBlock) {
    using namespace std::string_literals;
    const std::string block = "....\x19\x04\xe3\x04" "2.8.6.4\0" "tail"s;  // 0419/04e3 at 4, text at 8
    constexpr std::uint64_t k4GB = 0xFFFFFFFF;

    EXPECT_EQ(FirstTranslation(block, {4, 4}), 0x04e30419u);
    EXPECT_EQ(FirstTranslation(block, {4, k4GB}), 0x04e30419u);  // a length field of 4 GB
    EXPECT_EQ(FirstTranslation(block, {4, 3}), std::nullopt);    // shorter than one entry
    EXPECT_EQ(FirstTranslation(block, {block.size() - 3, 4}), std::nullopt);  // runs past the end
    EXPECT_EQ(FirstTranslation(block, {k4GB, 4}), std::nullopt);
    EXPECT_EQ(FirstTranslation(block, {UINT64_MAX, 4}), std::nullopt);  // before the block's start

    EXPECT_EQ(FileVersionSubBlock(0x04e30419), "\\StringFileInfo\\041904e3\\FileVersion");
    EXPECT_EQ(FileVersionSubBlock(0xFFFFFFFF), "\\StringFileInfo\\ffffffff\\FileVersion");

    EXPECT_EQ(BlockText(block, {8, 8}), "2.8.6.4");
    EXPECT_EQ(BlockText(block, {8, k4GB}), "2.8.6.4");
    EXPECT_EQ(BlockText(block, {16, 2}), "tail");                 // no NUL before the block's end
    EXPECT_EQ(BlockText(block, {8, 0}), "");                      // an empty value
    EXPECT_EQ(BlockText(block, {block.size(), 1}), "");
    EXPECT_EQ(BlockText(block, {k4GB, k4GB}), "");
    EXPECT_EQ(BlockText("", {0, 1}), "");
}

TEST(LangVerLine, FindsTheLineAfterTheHeader) {
    struct Case {
        const char* content;
        const char* line;
    } cases[] = {
        {"[LangName]\r\nEnglish\r\n[LangVer]\r\n2860\r\n[Other]\r\nx\r\n", "2860"},
        {"[LANGVER]   \n2750\n", "2750"},            // capitals, trailing blanks
        {"[langver]\t\r\n2702", "2702"},             // control characters, no final newline
        {"[LangVer]\r2730\r\n2702\r\n", "2702"},      // a lone CR is dropped, not a line end
        {"[LangVer]\r\n2860\x1A\r\n", "2860"},       // Ctrl-Z ends the file
        {"x\r\n\x1A[LangVer]\r\n2860\r\n", "x"},
        {"  [LangVer]\r\n2860\r\nlast\r\n", "last"},  // blanks before "[": no header
        {"[LangVer]\r\n", ""},                       // the header is the last line
        {"[Name]\r\nEnglish\r\n", "English"},        // no header: the last line
        {"", ""},
        {"[LangVer]\r\n\r\n2860\r\n", ""},           // an empty line follows the header
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(LangVerLine(c.content), c.line);
    }
}

}  // namespace
}  // namespace kelo::install
