/*
 * Validates the fields and gives days from 30 December 1899 plus the time of day as a fraction,
 * counting both dates from 1 January of year 1 and subtracting.
 */
#include "system/date_time.h"

namespace kelo::system {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
long DaysFromYearOne(int year, int month, int day) {
    const long y = year - 1;
    // For year 2001, y = 2000 gives 730000 + 500 - 20 + 5 = 730485 days through the end of 2000.
    long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}

}  // namespace

std::optional<double> EncodeDateTime(int year, int month, int day, int hour, int minute,
                                     int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const double days =
        static_cast<double>(DaysFromYearOne(year, month, day) - DaysFromYearOne(1899, 12, 30));
    const double time =
        (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
    // Before the epoch the fraction adds to the negative count's size: 29 December 1899 at 06:00
    // gives -1 - 0.25 = -1.25.
    return days < 0 ? days - time : days + time;
}

}  // namespace kelo::system
