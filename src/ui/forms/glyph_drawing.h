// Drawing bitmaps with one transparent colour, as the form's pictures are
// stored: 256-colour bitmaps whose bottom-left pixel gives the colour that
// lets the background show through.  gdi32 only (no msimg32).
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace kelo::ui::forms {

// A picture loaded for a DPI: `count` images side by side, each `image` in
// size.
struct LoadedPicture {
    platform::UniqueGdiObject bitmap;
    SIZE image{0, 0};
};

// The bitmap resource `name` drawn for `dpi`: taken from the picture stored
// for the nearest larger scale (name, name_150, name_200) and scaled down to
// the DPI's size with its transparent colour kept apart.  No bitmap when the
// resource is missing.
LoadedPicture LoadPictureForDpi(const char* name, int count, int dpi);

// The colour of the pixel at (x, height - 1) of the bitmap.
COLORREF BottomLeftColor(HBITMAP bitmap, int x, int height);

// Copies the part (sourceX, 0, width, height) of the bitmap to (x, y),
// leaving the destination where the bitmap has the colour `transparent`.
void DrawTransparent(HDC target, int x, int y, HBITMAP bitmap, int sourceX, int width, int height,
                     COLORREF transparent);

// The same part's shape drawn as a disabled picture: the shadow colour with
// a highlight one pixel down and to the right.
void DrawEmbossed(HDC target, int x, int y, HBITMAP bitmap, int sourceX, int width, int height,
                  COLORREF transparent);

}  // namespace kelo::ui::forms
