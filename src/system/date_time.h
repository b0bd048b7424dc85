// The date-time that key write times are compared in: days since
// 30 December 1899 as a double, the fraction being the time of day (the OLE
// automation date).  Pure arithmetic, no clock and no time zone.
#pragma once

#include <optional>

namespace kelo::system {

// Empty for a field out of range (month 13, 30 February, hour 24, ...).
// Before 1899-12-30 the day count is negative and the time of day still
// adds to its size, as OLE dates are written.
std::optional<double> EncodeDateTime(int year, int month, int day, int hour, int minute,
                                     int second, int millisecond);

}  // namespace kelo::system
