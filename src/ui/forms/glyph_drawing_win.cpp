/*
 * Loads bitmap resources for a DPI and draws them with one transparent colour, using plain GDI.
 * LoadPictureForDpi uses the design bitmap only to learn each image's design size. It then takes
 * the picture stored for the scale that PictureScaleFor picks, or the design's own, and returns it
 * unchanged when it is already the target size. Otherwise it reads the pixels, scales each image
 * with ScaleDownKeyed around the bottom-left colour, and joins them into a new DIB strip.
 * DrawTransparent and DrawEmbossed each build a monochrome mask with MakeMask and combine it with
 * the target through raster operations, while BitmapDc keeps each bitmap selected only for its
 * scope.
 */
#include "ui/forms/glyph_drawing.h"

#include "ui/forms/gdi_scope.h"
#include "ui/forms/picture_scale.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kelo::ui::forms {
namespace {

HBITMAP LoadBitmapResource(const std::string& name) {
    return static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info;
    // A null bitmap or a failed GetObjectA gives a zero size, which callers treat as no picture.
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// The bitmap's pixels as 0x00RRGGBB, top row first.
Pixels ReadPixels(HBITMAP bitmap, SIZE size) {
    Pixels pixels{size.cx, size.cy, std::vector<uint32_t>(static_cast<std::size_t>(size.cx) * size.cy)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks for top-down rows, so row y of the buffer is row y from the top.
    info.bmiHeader.biHeight = -size.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const WindowDc screen(nullptr);
    const int rows = ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(size.cy), pixels.rgb.data(), &info,
                                 DIB_RGB_COLORS);
    // A short read empties the pixels, and callers test rgb.empty() for failure.
    if (rows != size.cy) pixels.rgb.clear();
    // Clears the unused top byte of each 32-bit pixel, so that colours compare by RGB alone
    // against the key.
    for (uint32_t& pixel : pixels.rgb) pixel &= 0xFFFFFF;
    return pixels;
}

platform::UniqueGdiObject MakeBitmap(const Pixels& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    platform::UniqueGdiObject bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap && bits) std::copy(pixels.rgb.begin(), pixels.rgb.end(), static_cast<uint32_t*>(bits));
    ::GdiFlush();
    return bitmap;
}

// A memory device context with one bitmap selected, restored before the
// context is deleted.
struct BitmapDc {
    // The members are built in declaration order and destroyed in reverse, so the old bitmap is
    // selected again before DeleteDC runs.
    explicit BitmapDc(HDC compatible, HGDIOBJ bitmap) noexcept : dc(compatible), selected(dc.get(), bitmap) {}
    HDC get() const noexcept { return dc.get(); }

    MemoryDc dc;
    SelectedObject selected;
};

// A monochrome mask: white where the bitmap has the transparent colour.
platform::UniqueGdiObject MakeMask(HDC target, HBITMAP bitmap, int sourceX, int width, int height,
                                   COLORREF transparent) {
    platform::UniqueGdiObject mask(::CreateBitmap(width, height, 1, 1, nullptr));
    BitmapDc source(target, bitmap);
    // A colour-to-monochrome copy turns pixels of the source's background colour white and all
    // others black, so the background colour is set to the transparent one.
    BitmapDc maskDc(target, mask.get());
    ::SetBkColor(source.get(), transparent);
    ::BitBlt(maskDc.get(), 0, 0, width, height, source.get(), sourceX, 0, SRCCOPY);
    return mask;
}

// Paints `brush` where the mask is black and keeps the target elsewhere.
void PaintShape(HDC target, int x, int y, HDC maskDc, int width, int height, COLORREF colour) {
    // Works out as ((D xor P) and S) xor P: the target D stays where the mask S is white (all
    // ones) and becomes the brush P where S is black (zero).
    constexpr DWORD kBrushWhereSourceBlack = 0x00B8074A;  // PSDPxax
    platform::UniqueGdiObject brush(::CreateSolidBrush(colour));
    const SelectedObject selectedBrush(target, brush.get());
    // A black text colour and a white background colour make the monochrome mask expand to exact
    // zero and all-one bits on a colour target.
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, x, y, width, height, maskDc, 0, 0, kBrushWhereSourceBlack);
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBack);
}

}  // namespace

LoadedPicture LoadPictureForDpi(const char* name, int count, int dpi) {
    // A count below 1 counts as 1, so the width division below never divides by zero.
    if (count < 1) count = 1;
    LoadedPicture result;
    platform::UniqueGdiObject design(LoadBitmapResource(name));
    const SIZE designSize = BitmapSize(static_cast<HBITMAP>(design.get()));
    // No bitmap when the resource is missing or narrower than count, where each image would be 0
    // pixels wide. With a 48-pixel strip and a count of 3, each design image is 16 wide.
    if (!design || designSize.cx < count) return result;
    const SIZE designImage{designSize.cx / count, designSize.cy};

    int scale = PictureScaleFor(dpi);
    // At a scale of 100 no larger picture is looked up, and the design bitmap is used.
    platform::UniqueGdiObject stored(scale == 100 ? nullptr : LoadBitmapResource(PictureName(name, scale)));
    if (!stored) {  // no larger picture: the design's own
        stored = std::move(design);
        scale = 100;
    }
    const SIZE storedSize = BitmapSize(static_cast<HBITMAP>(stored.get()));
    const SIZE storedImage{storedSize.cx / count, storedSize.cy};
    // The target is capped at the stored image size, so pictures are only ever scaled down.
    const SIZE target{std::min<LONG>(PictureLength(designImage.cx, dpi, scale), storedImage.cx),
                      std::min<LONG>(PictureLength(designImage.cy, dpi, scale), storedImage.cy)};
    // A stored picture that already has the target size is returned without copying its pixels.
    if (target.cx == storedImage.cx && target.cy == storedImage.cy) {
        result.bitmap = std::move(stored);
        result.image = storedImage;
        return result;
    }
    const Pixels pixels = ReadPixels(static_cast<HBITMAP>(stored.get()), storedSize);
    if (pixels.rgb.empty()) return result;
    // The rows are top-down, so the last row is the bottom one.
    const uint32_t key = pixels.At(0, pixels.height - 1);  // the bottom-left pixel
    Pixels strip{target.cx * count, target.cy, std::vector<uint32_t>(static_cast<std::size_t>(target.cx) * count * target.cy)};
    for (int i = 0; i < count; ++i) {
        // Image i starts at column i * storedImage.cx in the stored strip and lands at column i *
        // target.cx in the new one.
        const Pixels one = ScaleDownKeyed(pixels, i * storedImage.cx, storedImage.cx, target.cx, target.cy, key);
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                strip.rgb[static_cast<std::size_t>(y) * strip.width + i * target.cx + x] = one.At(x, y);
    }
    result.bitmap = MakeBitmap(strip);
    // A failed MakeBitmap leaves a zero image size next to the empty bitmap.
    result.image = result.bitmap ? target : SIZE{0, 0};
    return result;
}

COLORREF BottomLeftColor(HBITMAP bitmap, int x, int height) {
    const WindowDc screen(nullptr);
    const BitmapDc dc(screen.get(), bitmap);
    // Row height - 1 is the bottom row, and x picks the column of the wanted image.
    return ::GetPixel(dc.get(), x, height - 1);
}

void DrawTransparent(HDC target, int x, int y, HBITMAP bitmap, int sourceX, int width, int height,
                     COLORREF transparent) {
    platform::UniqueGdiObject mask = MakeMask(target, bitmap, sourceX, width, height, transparent);
    BitmapDc source(target, bitmap);
    BitmapDc maskDc(target, mask.get());
    // target ^= picture; target &= mask; target ^= picture: the picture where
    // the mask is black, the old target where it is white.
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    // The mask's black and white become zero and all-one bits under SRCAND only with these text
    // and background colours.
    const COLORREF oldBack = ::SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, x, y, width, height, source.get(), sourceX, 0, SRCINVERT);
    ::BitBlt(target, x, y, width, height, maskDc.get(), 0, 0, SRCAND);
    ::BitBlt(target, x, y, width, height, source.get(), sourceX, 0, SRCINVERT);
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBack);
}

void DrawEmbossed(HDC target, int x, int y, HBITMAP bitmap, int sourceX, int width, int height,
                  COLORREF transparent) {
    platform::UniqueGdiObject mask = MakeMask(target, bitmap, sourceX, width, height, transparent);
    BitmapDc maskDc(target, mask.get());
    // The highlight goes one pixel down and to the right first, then the shadow is painted over it
    // at the picture's own place, so only the highlight's lower-right edge stays visible.
    PaintShape(target, x + 1, y + 1, maskDc.get(), width, height, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    PaintShape(target, x, y, maskDc.get(), width, height, ::GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace kelo::ui::forms
