// Sizes as the user reads them in a message: "512 B", "12.3 KB", "1.25 GB",
// in units of 1024 as Windows Explorer counts them, with three significant
// digits.  The units are symbols, the same in every language's message.
//
// Pure: no windows.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kelo::ui {

// Three significant digits, or `extraDigits` more decimals; below 1 KB the
// exact number of bytes.  Rounded to the nearest last digit.
std::wstring FormatSize(uint64_t bytes, int extraDigits = 0);

// Two sizes that the user compares ("needed" and "free"): as FormatSize,
// with as many more decimals as it takes for different sizes to read
// differently, down to the exact number of bytes.
std::pair<std::wstring, std::wstring> FormatSizesApart(uint64_t a, uint64_t b);

}  // namespace kelo::ui
