#include "ui/forms/glyph_drawing.h"

#include "platform/unique_handle.h"

namespace kelo::ui::forms {
namespace {

// A memory device context with one bitmap selected, restored when it goes.
class MemoryDc {
public:
    MemoryDc(HDC compatible, HGDIOBJ bitmap)
        : dc_(::CreateCompatibleDC(compatible)), old_(::SelectObject(dc_, bitmap)) {}
    ~MemoryDc() {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A monochrome mask: white where the bitmap has the transparent colour.
platform::UniqueGdiObject MakeMask(HDC target, HBITMAP bitmap, int sourceX, int width, int height,
                                   COLORREF transparent) {
    platform::UniqueGdiObject mask(::CreateBitmap(width, height, 1, 1, nullptr));
    MemoryDc source(target, bitmap);
    MemoryDc maskDc(target, mask.get());
    ::SetBkColor(source.get(), transparent);
    ::BitBlt(maskDc.get(), 0, 0, width, height, source.get(), sourceX, 0, SRCCOPY);
    return mask;
}

// Paints `brush` where the mask is black and keeps the target elsewhere.
void PaintShape(HDC target, int x, int y, HDC maskDc, int width, int height, COLORREF colour) {
    constexpr DWORD kBrushWhereSourceBlack = 0x00B8074A;  // PSDPxax
    platform::UniqueGdiObject brush(::CreateSolidBrush(colour));
    HGDIOBJ oldBrush = ::SelectObject(target, brush.get());
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, x, y, width, height, maskDc, 0, 0, kBrushWhereSourceBlack);
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBack);
    ::SelectObject(target, oldBrush);
}

}  // namespace

COLORREF BottomLeftColor(HBITMAP bitmap, int x, int height) {
    HDC screen = ::GetDC(nullptr);
    COLORREF colour;
    {
        MemoryDc dc(screen, bitmap);
        colour = ::GetPixel(dc.get(), x, height - 1);
    }
    ::ReleaseDC(nullptr, screen);
    return colour;
}

void DrawTransparent(HDC target, int x, int y, HBITMAP bitmap, int sourceX, int width, int height,
                     COLORREF transparent) {
    platform::UniqueGdiObject mask = MakeMask(target, bitmap, sourceX, width, height, transparent);
    MemoryDc source(target, bitmap);
    MemoryDc maskDc(target, mask.get());
    // target ^= picture; target &= mask; target ^= picture: the picture where
    // the mask is black, the old target where it is white.
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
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
    MemoryDc maskDc(target, mask.get());
    PaintShape(target, x + 1, y + 1, maskDc.get(), width, height, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    PaintShape(target, x, y, maskDc.get(), width, height, ::GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace kelo::ui::forms
