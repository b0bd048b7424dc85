// A window's layout as data: its client area and each control's rectangle
// in its parent, at the design's 96 DPI, and the same layout at any DPI;
// with whether each control shows localized text.
//
// Pure: no windows.h.
#pragma once

#include "ui/forms/bounds.h"

#include <vector>

namespace kelo::ui::forms {

inline constexpr int kClientArea = -1;  // the parent of a control placed in the window itself

// Whether a control shows a text in the language the window speaks (its
// font then takes that language's character set), or only fixed texts,
// paths or pictures.
enum class ItemText { Fixed, Localized };

struct LayoutItem {
    const char* name;
    int parent;  // index of the parent item, or kClientArea
    Bounds bounds;
    ItemText text = ItemText::Fixed;
};

struct Layout {
    Bounds client;  // at {0, 0}
    std::vector<LayoutItem> items;
};

// Every rectangle of `design` at `dpi` (ScaleBounds).
Layout ScaleLayout(const Layout& design, int dpi);

}  // namespace kelo::ui::forms
