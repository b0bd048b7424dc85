#include "platform/path_helpers.h"

#include <gtest/gtest.h>

namespace kelo::platform {
namespace {

TEST(AddBackslash, AppendsOnlyWhereMissing) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"", ""},
        {"C:\\Kelo\\", "C:\\Kelo\\"},
        {"C:\\Kelo", "C:\\Kelo\\"},
        {"C:", "C:\\"},
        {"C:/Kelo/", "C:/Kelo/\\"},  // a slash is no separator here
    };
    for (const auto& c : cases) {
        std::string path = c.in;
        AddBackslash(path);
        EXPECT_EQ(path, c.out) << "input: " << c.in;
    }
}

TEST(StripBackslash, RemovesExactlyOne) {
    EXPECT_EQ(StripBackslash("C:\\Kelo\\"), "C:\\Kelo");
    EXPECT_EQ(StripBackslash("C:\\Kelo"), "C:\\Kelo");
    EXPECT_EQ(StripBackslash("C:\\"), "C:");
    EXPECT_EQ(StripBackslash("C:\\Kelo\\\\"), "C:\\Kelo\\");
    EXPECT_EQ(StripBackslash(""), "");
}

TEST(TildeName, InsertsAfterTheLastBackslashBeforeTheEnd) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"C:\\Program Files\\Kelo\\Kelo.exe", "C:\\Program Files\\Kelo\\~Kelo.exe"},
        {"bass.dll", "~bass.dll"},
        {"C:\\Kelo\\language\\", "C:\\Kelo\\~language\\"},  // the last character is not examined
        {"\\", "~\\"},
        {"", "~"},
        {"\\a", "\\~a"},
    };
    for (const auto& c : cases) EXPECT_EQ(TildeName(c.in), c.out) << "input: " << c.in;
}

// Names whose last character has 0x5C, the byte of "\", as its second byte.
// In code page 932 "表" is 0x95 0x5C and "ソ" 0x83 0x5C; in 936 "乗" is 0x81 0x5C;
// in 949 "낢" is 0x89 0x5C; in 950 "功" is 0xA5 0x5C.
struct DbcsName {
    unsigned codePage;
    const char* folder;  // no trailing separator; ends in a 0x5C trail byte
};
const DbcsName kDbcsNames[] = {
    {932, "D:\\Kelo\x95\x5C"},
    {932, "C:\\\x83\x5C"},
    {936, "C:\\Kelo\x81\x5C"},
    {949, "C:\\Kelo\x89\x5C"},
    {950, "C:\\Kelo\xA5\x5C"},
};

TEST(PathHelpersInDoubleByteCodePages, ATrailByteIsNoSeparator) {
    for (const auto& c : kDbcsNames) {
        const LeadBytes lead = LeadBytes::OfCodePage(c.codePage);
        const std::string folder = c.folder;
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ": " << folder);

        EXPECT_FALSE(EndsInBackslash(folder, lead));
        std::string joined = folder;
        AddBackslash(joined, lead);
        EXPECT_EQ(joined, folder + "\\");
        EXPECT_EQ(joined + "Kelo.exe", folder + "\\Kelo.exe");
        AddBackslash(joined, lead);  // a real final backslash is not doubled
        EXPECT_EQ(joined, folder + "\\");

        EXPECT_EQ(StripBackslash(folder, lead), folder);  // the character is not cut
        EXPECT_EQ(StripBackslash(folder + "\\", lead), folder);

        EXPECT_EQ(LastBackslash(folder + "\\Kelo.exe", lead), folder.size());
        EXPECT_EQ(TildeName(folder + "\\Kelo.exe", lead), folder + "\\~Kelo.exe");
        // A file named by such a character: the tilde goes before the name,
        // not between the character's two bytes.
        EXPECT_EQ(TildeName("C:\\Kelo\\" + folder.substr(folder.size() - 2) + ".exe", lead),
                  "C:\\Kelo\\~" + folder.substr(folder.size() - 2) + ".exe");

        // The same bytes read in a single-byte code page do end in a separator.
        EXPECT_TRUE(EndsInBackslash(folder, LeadBytes()));
    }
}

TEST(PathHelpersInDoubleByteCodePages, LeadBytesOfEachCodePage) {
    struct Case { unsigned codePage; unsigned char lead; unsigned char notLead; } cases[] = {
        {932, 0x81, 0xA0},  // half-width katakana are single bytes
        {932, 0xFC, 0x80},
        {936, 0xFE, 0x80},
        {949, 0x81, 0xFF},
        {950, 0xA4, 0x7F},
        {1251, 0, 0xC0},    // Cyrillic: no lead bytes at all
        {65001, 0, 0xE8},   // UTF-8 never puts 0x5C inside a character
    };
    for (const auto& c : cases) {
        const LeadBytes lead = LeadBytes::OfCodePage(c.codePage);
        if (c.lead != 0) EXPECT_TRUE(lead.IsLead(c.lead)) << c.codePage;
        else EXPECT_FALSE(lead.Any()) << c.codePage;
        EXPECT_FALSE(lead.IsLead(c.notLead)) << c.codePage;
    }
}

TEST(FormatDateStamp, PadsMonthAndDayOnly) {
    EXPECT_EQ(FormatDateStamp(2027, 3, 5), "20270305");
    EXPECT_EQ(FormatDateStamp(2026, 12, 8), "20261208");
    EXPECT_EQ(FormatDateStamp(999, 10, 31), "9991031");
}

}  // namespace
}  // namespace kelo::platform
