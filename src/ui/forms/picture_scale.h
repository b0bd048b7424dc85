// The form's pictures at the screen's scale.  Each picture is stored at
// 100 %, 150 % and 200 %, drawn for its scale rather than stretched.  A
// window takes the smallest stored picture that is at least as large as its
// DPI asks for and scales it down; above 200 % the 200 % picture is drawn
// at its own size, never enlarged (an enlarged picture is a blurred one).
//
// The pictures have one transparent colour (the key), so scaling down must
// not blend it into the picture's edges: each new pixel takes the average
// of the picture's own pixels beneath it, and is the key when the key
// covers more of it than the picture does.
//
// Pure: no windows.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::ui::forms {

inline constexpr int kPictureScales[] = {100, 150, 200};  // percent

// The stored scale to draw from at `dpi`.
int PictureScaleFor(int dpi);

// The resource name of the picture `baseName` at a stored scale:
// "KELO_BRAND", "KELO_BRAND_150", "KELO_BRAND_200".
std::string PictureName(const std::string& baseName, int scale);

// How long a length of `designLength` pixels (at 100 %) is drawn at `dpi`
// from the stored picture of `scale`: the DPI's length, but never more than
// the stored picture has.
int PictureLength(int designLength, int dpi, int scale);

// Pixels as 0x00RRGGBB, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The columns [left, left + width) of `source` scaled to `toWidth` x
// `toHeight` by area averaging, the colour `key` kept out of the average.
// A target larger than the source in either direction gets the source's
// size in that direction (nothing is enlarged).
Pixels ScaleDownKeyed(const Pixels& source, int left, int width, int toWidth, int toHeight,
                      uint32_t key);

}  // namespace kelo::ui::forms
