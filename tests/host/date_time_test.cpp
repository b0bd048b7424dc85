/*
 * Checks EncodeDateTime, which turns calendar fields into a count of days from 30 December 1899,
 * with the time of day as a fraction. It returns nullopt for any field out of range. FolderPartOf
 * cuts a path after its last backslash or drive colon and keeps that character.
 */
#include "system/date_time.h"
#include "system/shortcut_paths.h"

#include <gtest/gtest.h>

namespace kelo::system {
namespace {

TEST(EncodeDateTime, CountsDaysSinceTheEndOf1899) {
    // Worked case: 2000-03-01 06:00 is 36526 days to 1 January, plus 31 for January and 29 for
    // February, giving 36586, plus 6/24 = 36586.25.
    struct Case { int y, mo, d, h, mi, s, ms; double value; } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1899, 12, 31, 0, 0, 0, 0, 1.0},
        {1900, 3, 1, 0, 0, 0, 0, 61.0},  // 1900 was no leap year
        {2000, 1, 1, 0, 0, 0, 0, 36526.0},
        {2000, 1, 1, 12, 0, 0, 0, 36526.5},
        {2000, 3, 1, 6, 0, 0, 0, 36586.25},  // 2000 was a leap year
        {2026, 12, 8, 18, 0, 0, 0, 46364.75},
        {1899, 12, 29, 6, 0, 0, 0, -1.25},   // the time adds to the size
    };
    for (const auto& c : cases) {
        auto value = EncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        ASSERT_TRUE(value.has_value()) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.y << "-" << c.mo << "-" << c.d;
    }
}

// One millisecond is about 1.16e-8 of a day, well within double precision for values near 46,000.
TEST(EncodeDateTime, KeepsMillisecondsApart) {
    // Write times a few milliseconds apart must still compare as different.
    auto a = EncodeDateTime(2027, 3, 5, 23, 59, 59, 998);
    auto b = EncodeDateTime(2027, 3, 5, 23, 59, 59, 999);
    auto c = EncodeDateTime(2027, 3, 6, 0, 0, 0, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(*a, *b);
    EXPECT_LT(*b, *c);
}

TEST(EncodeDateTime, RejectsFieldsOutOfRange) {
    // Cases: months 13 and 0, 29 February in the non-leap 2027, 31 April, hour 24, minute 60,
    // second 60, millisecond 1000, and year 0.
    struct Case { int y, mo, d, h, mi, s, ms; } cases[] = {
        {2027, 13, 1, 0, 0, 0, 0}, {2027, 0, 1, 0, 0, 0, 0},  {2027, 2, 29, 0, 0, 0, 0},
        {2027, 4, 31, 0, 0, 0, 0}, {2027, 1, 1, 24, 0, 0, 0}, {2027, 1, 1, 0, 60, 0, 0},
        {2027, 1, 1, 0, 0, 60, 0}, {2027, 1, 1, 0, 0, 0, 1000}, {0, 1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(EncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    // 2028 is a leap year, so its 29 February is accepted while 2027's is refused.
    EXPECT_TRUE(EncodeDateTime(2028, 2, 29, 0, 0, 0, 0).has_value());
}

TEST(FolderPartOf, KeepsTheTrailingSeparator) {
    struct Case { const char* path; const char* folder; } cases[] = {
        {"C:\\Program Files\\Kelo\\Kelo.exe", "C:\\Program Files\\Kelo\\"},
        {"C:\\Kelo.exe", "C:\\"},
        {"C:Kelo.exe", "C:"},
        {"Kelo.exe", ""},
        {"\\\\server\\share\\Kelo.exe", "\\\\server\\share\\"},
    };
    // A path with no folder part gives an empty string.
    for (const auto& c : cases) EXPECT_EQ(FolderPartOf(c.path), c.folder) << c.path;
}

}  // namespace
}  // namespace kelo::system
