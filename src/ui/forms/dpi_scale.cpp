/*
 * Scales design lengths and rectangles from 96 DPI to another DPI, using 64-bit products and
 * rounding halves away from zero.
 */
#include "ui/forms/dpi_scale.h"

#include <cstdint>

namespace kelo::ui::forms {

int ScaleToDpi(int designPixels, int dpi) {
    if (dpi < 1) dpi = kDesignDpi;
    const int64_t product = static_cast<int64_t>(designPixels) * dpi;
    const int64_t half = kDesignDpi / 2;
    // At 144 DPI, 13 gives (1872 + 48) / 96 = 20 (19.5 rounded up), and -13 gives -20.
    const int64_t rounded = product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi);
    return static_cast<int>(rounded);
}

Bounds ScaleBounds(const Bounds& design, int dpi) {
    const int left = ScaleToDpi(design.left, dpi);
    const int top = ScaleToDpi(design.top, dpi);
    return {left, top, ScaleToDpi(design.Right(), dpi) - left, ScaleToDpi(design.Bottom(), dpi) - top};
}

int FontHeightForDpi(int designHeight, int dpi) { return ScaleToDpi(designHeight, dpi); }

}  // namespace kelo::ui::forms
