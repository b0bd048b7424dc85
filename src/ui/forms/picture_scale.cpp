/*
 * Picks the stored scale of a picture for a DPI, names that picture's resource, bounds the length
 * it is drawn at, and scales a keyed picture down. PictureScaleFor and PictureLength together make
 * sure a picture is only ever shrunk. ScaleDownKeyed weights each source pixel by how much of it
 * lies under a target pixel, measured by Overlap on an integer grid so that no fractions are
 * needed. Pixels of the key colour are left out of the averages, and only their coverage is
 * counted.
 */
#include "ui/forms/picture_scale.h"

#include "ui/forms/dpi_scale.h"

#include <algorithm>

namespace kelo::ui::forms {
namespace {

// How much of the source cell `i` (of `from` cells) lies under target cell
// `t` (of `to` cells), in units of 1 / (from * to) of the whole length.
int64_t Overlap(int i, int t, int from, int to) {
    // Source cell i spans [i*to, (i+1)*to) and target cell t spans [t*from, (t+1)*from) on a
    // common grid. For example, with from=3 and to=2, source cell 1 is [2,4) and target cell 0 is
    // [0,3), so they overlap by 1.
    const int64_t start = std::max<int64_t>(static_cast<int64_t>(i) * to, static_cast<int64_t>(t) * from);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(i + 1) * to, static_cast<int64_t>(t + 1) * from);
    return end > start ? end - start : 0;
}

}  // namespace

int PictureScaleFor(int dpi) {
    // Scales are tried in ascending order, and the first whose percentage of kDesignDpi reaches
    // dpi wins. The test is written as a product of integers, so no division rounds it.
    for (int scale : kPictureScales)
        if (static_cast<int64_t>(scale) * kDesignDpi >= static_cast<int64_t>(dpi) * 100) return scale;
    // A dpi beyond every stored scale gets the largest one, which PictureLength then caps at its
    // own size.
    return kPictureScales[std::size(kPictureScales) - 1];
}

std::string PictureName(const std::string& baseName, int scale) {
    // Only scale 100 keeps the bare name; 150 gives baseName + "_150".
    return scale == 100 ? baseName : baseName + "_" + std::to_string(scale);
}

int PictureLength(int designLength, int dpi, int scale) {
    // The stored picture holds designLength*scale/100 pixels. For example, if ScaleToDpi gives 250
    // for designLength 100 at scale 200, the result is 200, so the picture is drawn at its own
    // size.
    return std::min(ScaleToDpi(designLength, dpi), designLength * scale / 100);
}

Pixels ScaleDownKeyed(const Pixels& source, int left, int width, int toWidth, int toHeight,
                      uint32_t key) {
    // The column window is clamped inside the source; a window that lies wholly outside it gives
    // width 0 and so an empty target.
    left = std::clamp(left, 0, source.width);
    width = std::clamp(width, 0, source.width - left);
    const int height = source.height;
    Pixels target;
    // A target wider or taller than the clamped source takes the source's size, and a negative
    // target size becomes 0, so the loops do not run.
    target.width = std::clamp(toWidth, 0, width);
    target.height = std::clamp(toHeight, 0, height);
    // Filling with the key first means a pixel skipped at the picture test below stays
    // transparent.
    target.rgb.assign(static_cast<std::size_t>(target.width) * target.height, key);
    for (int ty = 0; ty < target.height; ++ty) {
        // y0 rounds down and y1 rounds up, which covers every source row touching target row ty.
        // For example, with height 3 and target height 2, row 0 reads rows 0–1 and row 1 reads
        // rows 1–2; the shared row 1 weighs 1 in each, and rows 0 and 2 weigh 2.
        const int y0 = static_cast<int>(static_cast<int64_t>(ty) * height / target.height);
        const int y1 = static_cast<int>((static_cast<int64_t>(ty + 1) * height + target.height - 1) / target.height);
        for (int tx = 0; tx < target.width; ++tx) {
            const int x0 = static_cast<int>(static_cast<int64_t>(tx) * width / target.width);
            const int x1 = static_cast<int>((static_cast<int64_t>(tx + 1) * width + target.width - 1) / target.width);
            uint64_t r = 0, g = 0, b = 0, picture = 0, keyed = 0;
            for (int y = y0; y < y1; ++y) {
                const int64_t wy = Overlap(y, ty, height, target.height);
                for (int x = x0; x < x1; ++x) {
                    // The weight is the area of the overlap, and the weights of one target pixel
                    // always add up to height*width.
                    const uint64_t w = static_cast<uint64_t>(wy * Overlap(x, tx, width, target.width));
                    const uint32_t pixel = source.At(left + x, y);
                    // A key pixel adds only to the key's coverage, never to the colour sums.
                    if (pixel == key) {
                        keyed += w;
                        continue;
                    }
                    picture += w;
                    r += w * ((pixel >> 16) & 0xFF);
                    g += w * ((pixel >> 8) & 0xFF);
                    b += w * (pixel & 0xFF);
                }
            }
            // The pixel stays the key when no picture pixel lies under it, or when the key covers
            // strictly more; an equal share goes to the picture.
            if (picture == 0 || picture < keyed) continue;  // stays the key
            // Adding half the divisor makes the division round to the nearest value instead of
            // down.
            auto mean = [picture](uint64_t sum) { return static_cast<uint32_t>((sum + picture / 2) / picture); };
            uint32_t colour = (mean(r) << 16) | (mean(g) << 8) | mean(b);
            // An average that happens to be the key would turn transparent.
            if (colour == key) colour ^= 1;
            target.rgb[static_cast<std::size_t>(ty) * target.width + tx] = colour;
        }
    }
    return target;
}

}  // namespace kelo::ui::forms
