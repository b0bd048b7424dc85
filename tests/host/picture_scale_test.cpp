#include "ui/forms/picture_scale.h"

#include <gtest/gtest.h>

namespace kelo::ui::forms {
namespace {

constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kRed = 0xC62828;
constexpr uint32_t kWhite = 0xFFFFFF;

Pixels Filled(int width, int height, uint32_t colour) {
    return {width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

TEST(PictureScale, TakesTheNearestLargerPictureAndNeverEnlargesOne) {
    struct Case {
        int dpi, scale, brand;  // the stored scale, and the 64-pixel brand's drawn size
    };
    const Case cases[] = {
        {96, 100, 64}, {120, 150, 80}, {144, 150, 96}, {168, 200, 112}, {192, 200, 128},
        {288, 200, 128},  // 300 %: the largest picture at its own size
        {72, 100, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureScaleFor(c.dpi), c.scale) << c.dpi;
        EXPECT_EQ(PictureLength(64, c.dpi, PictureScaleFor(c.dpi)), c.brand) << c.dpi;
    }
    EXPECT_EQ(PictureName("KELO_BRAND", 100), "KELO_BRAND");
    EXPECT_EQ(PictureName("KELO_BRAND", 150), "KELO_BRAND_150");
}

TEST(ScaleDownKeyed, AveragesThePictureWithoutTheTransparentColour) {
    // A red square on the key, 4 x 4, its right half white.
    Pixels source = Filled(4, 4, kKey);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (y >= 1 && x >= 1) source.rgb[y * 4 + x] = x >= 2 ? kWhite : kRed;
    const Pixels half = ScaleDownKeyed(source, 0, 4, 2, 2, kKey);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    // Top left: 3 of 4 keyed, stays transparent.
    EXPECT_EQ(half.At(0, 0), kKey);
    // Bottom left: its left column keyed, its right column red: red, with
    // no magenta blended into the edge.
    EXPECT_EQ(half.At(0, 1), kRed);
    // Bottom right: all white.
    EXPECT_EQ(half.At(1, 1), kWhite);
    // Top right: two white of four: half covered, the picture is kept.
    EXPECT_EQ(half.At(1, 0), kWhite);
}

TEST(ScaleDownKeyed, TakesOneImageOfAStripAndBlendsAtUnevenRatios) {
    // Two 3 x 3 images side by side: black, then white.  The second one at
    // 2 x 2 has nothing of the first in it.
    Pixels strip = Filled(6, 3, 0x000000);
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x) strip.rgb[y * 6 + x] = kWhite;
    const Pixels second = ScaleDownKeyed(strip, 3, 3, 2, 2, kKey);
    for (uint32_t pixel : second.rgb) EXPECT_EQ(pixel, kWhite);

    // A 3-pixel row black, grey, white at 2 pixels: each takes 2/3 of its own
    // side and 1/3 of the grey.
    Pixels row{3, 1, {0x000000, 0x808080, 0xFFFFFF}};
    const Pixels two = ScaleDownKeyed(row, 0, 3, 2, 1, kKey);
    EXPECT_EQ(two.At(0, 0), 0x2B2B2Bu);
    EXPECT_EQ(two.At(1, 0), 0xD5D5D5u);
}

TEST(ScaleDownKeyed, NeverEnlargesAndKeepsASameSizedPicture) {
    Pixels source{2, 1, {kRed, kKey}};
    const Pixels same = ScaleDownKeyed(source, 0, 2, 2, 1, kKey);
    EXPECT_EQ(same.rgb, source.rgb);
    const Pixels larger = ScaleDownKeyed(source, 0, 2, 8, 8, kKey);
    EXPECT_EQ(larger.width, 2);
    EXPECT_EQ(larger.height, 1);
}

TEST(ScaleDownKeyed, AnAverageThatEqualsTheKeyStaysVisible) {
    // Two greys whose mean is the key's grey.
    Pixels source{2, 1, {0x7E7E7E, 0x808080}};
    const Pixels one = ScaleDownKeyed(source, 0, 2, 1, 1, 0x7F7F7F);
    EXPECT_NE(one.At(0, 0), 0x7F7F7Fu);
    EXPECT_EQ(one.At(0, 0) & 0xFFFF00, 0x7F7F00u);
}

}  // namespace
}  // namespace kelo::ui::forms
