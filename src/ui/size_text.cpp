#include "ui/size_text.h"

namespace kelo::ui {
namespace {

constexpr const wchar_t* kUnits[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
// Beyond this many decimals the unit's digits say no more than the bytes do.
constexpr int kMostDecimals = 6;

// Unit symbols, not words: the sizes go into every module's text as they are.
std::wstring ExactBytes(uint64_t bytes) { return std::to_wstring(bytes) + L" B"; }

// `bytes` / `scale` in `decimals` digits after the point, rounded to the
// nearest, by long division: the remainder stays below `scale` (at most
// 2^60), so ten times it never overflows.
struct Fixed {
    uint64_t integer;
    uint64_t fraction;
};
Fixed Divide(uint64_t bytes, uint64_t scale, int decimals) {
    uint64_t pow10 = 1, fraction = 0, r = bytes % scale;
    for (int i = 0; i < decimals; ++i) {
        pow10 *= 10;
        r *= 10;
        fraction = fraction * 10 + r / scale;
        r %= scale;
    }
    if (r * 2 >= scale) ++fraction;
    Fixed value{bytes / scale, fraction};
    if (value.fraction >= pow10) {
        ++value.integer;
        value.fraction -= pow10;
    }
    return value;
}

int DecimalsFor(uint64_t integer) { return integer < 10 ? 2 : integer < 100 ? 1 : 0; }

}  // namespace

std::wstring FormatSize(uint64_t bytes, int extraDigits) {
    if (bytes < 1024) return ExactBytes(bytes);
    int unit = 0;
    uint64_t scale = 1024;
    while (unit + 1 < static_cast<int>(std::size(kUnits)) && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    int decimals = DecimalsFor(bytes / scale) + extraDigits;
    if (decimals > kMostDecimals) return ExactBytes(bytes);
    Fixed value = Divide(bytes, scale, decimals);
    // Rounding may carry into the next unit ("1023.9 KB" is "1.00 MB") or
    // into another digit ("9.999 KB" is "10.0 KB"), which takes one decimal
    // less.
    if (value.integer >= 1024 && unit + 1 < static_cast<int>(std::size(kUnits))) {
        scale *= 1024;
        ++unit;
        decimals = DecimalsFor(0) + extraDigits;
        if (decimals > kMostDecimals) return ExactBytes(bytes);
        value = Divide(bytes, scale, decimals);
    } else if (DecimalsFor(value.integer) + extraDigits < decimals) {
        decimals = DecimalsFor(value.integer) + extraDigits;
        value = Divide(bytes, scale, decimals);
    }
    std::wstring text = std::to_wstring(value.integer);
    if (decimals > 0) {
        const std::wstring digits = std::to_wstring(value.fraction);
        text += L'.' + std::wstring(decimals - digits.size(), L'0') + digits;
    }
    return text + L' ' + kUnits[unit];
}

std::pair<std::wstring, std::wstring> FormatSizesApart(uint64_t a, uint64_t b) {
    for (int extra = 0;; ++extra) {
        std::wstring first = FormatSize(a, extra), second = FormatSize(b, extra);
        const bool exact = first.ends_with(L" B") && second.ends_with(L" B");
        if (first != second || a == b || exact) return {std::move(first), std::move(second)};
        if (extra > kMostDecimals) return {ExactBytes(a), ExactBytes(b)};
    }
}

}  // namespace kelo::ui
