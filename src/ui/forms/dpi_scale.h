// The forms are designed at 96 pixels per inch (100 %); a window on a screen
// of another scale shows every length multiplied by DPI / 96.
//
// Rectangles are scaled by their edges, not by their sizes: two controls
// that touch or keep apart at 96 DPI touch or keep apart at every DPI, and a
// child inside its parent stays inside it, whatever the rounding.
//
// Pure: no windows.h.
#pragma once

#include "ui/forms/bounds.h"

namespace kelo::ui::forms {

inline constexpr int kDesignDpi = 96;

// `designPixels` at `dpi`, rounded to the nearest pixel (halves away from
// zero, as MulDiv rounds).  A DPI below 1 counts as the design's.
int ScaleToDpi(int designPixels, int dpi);

// The rectangle at `dpi`, its four edges scaled.
Bounds ScaleBounds(const Bounds& design, int dpi);

// A font's LOGFONT height at `dpi`, from its height at the design DPI: the
// same point size (13 pixels at 96 DPI are 9.75 points) on every screen.
int FontHeightForDpi(int designHeight, int dpi);

}  // namespace kelo::ui::forms
