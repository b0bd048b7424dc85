#include "ui/size_text.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

TEST(SizeText, ThreeSignificantDigitsInUnitsOf1024) {
    constexpr uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    const std::pair<uint64_t, const wchar_t*> cases[] = {
        {0, L"0 B"},
        {1023, L"1023 B"},
        {1024, L"1.00 KB"},
        {1536, L"1.50 KB"},
        {12 * MB + 3 * MB / 10, L"12.3 MB"},
        {123 * MB + MB / 3, L"123 MB"},
        {5 * GB / 4, L"1.25 GB"},
        // Rounded to the nearest last digit, carrying into the whole number.
        {10 * KB - 1, L"10.0 KB"},
        {100 * KB - 1, L"100 KB"},
        {MB - 1, L"1.00 MB"},
        {1536 * GB * 1024, L"1.50 PB"},
        {UINT64_MAX, L"16.0 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatSize(bytes), text) << bytes;
    EXPECT_EQ(FormatSize(12 * MB + 3 * MB / 10, 2), L"12.300 MB");
}

TEST(SizeText, SizesThatDifferReadDifferently) {
    constexpr uint64_t MB = 1024 * 1024, GB = MB * 1024;
    struct Case {
        uint64_t needed, free;
        const wchar_t* neededText;
        const wchar_t* freeText;
    };
    const Case cases[] = {
        {30 * MB, 2 * MB, L"30.0 MB", L"2.00 MB"},
        // Both would read "12.3 MB": one more decimal tells them apart.
        {12 * MB + 340 * MB / 1000, 12 * MB + 310 * MB / 1000, L"12.34 MB", L"12.31 MB"},
        {12 * MB + 2, 12 * MB + 1, L"12.000002 MB", L"12.000001 MB"},
        // A byte apart in gigabytes: down to the bytes themselves.
        {5 * GB + 1, 5 * GB, L"5368709121 B", L"5368709120 B"},
        {5 * MB, 5 * MB, L"5.00 MB", L"5.00 MB"},
    };
    for (const Case& c : cases) {
        const auto [neededText, freeText] = FormatSizesApart(c.needed, c.free);
        EXPECT_EQ(neededText, c.neededText);
        EXPECT_EQ(freeText, c.freeText);
    }
}

}  // namespace
}  // namespace kelo::ui
