#include "install/path_helpers.h"

#include <gtest/gtest.h>

namespace kelo::install {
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

TEST(FormatDateStamp, PadsMonthAndDayOnly) {
    EXPECT_EQ(FormatDateStamp(2027, 3, 5), "20270305");
    EXPECT_EQ(FormatDateStamp(2026, 12, 8), "20261208");
    EXPECT_EQ(FormatDateStamp(999, 10, 31), "9991031");
}

}  // namespace
}  // namespace kelo::install
