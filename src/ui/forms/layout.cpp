/*
 * Scales a design layout to a DPI, both its client rectangle and every item's rectangle, and keeps
 * each item's name, parent and text kind.
 */
#include "ui/forms/layout.h"

#include "ui/forms/dpi_scale.h"

namespace kelo::ui::forms {

Layout ScaleLayout(const Layout& design, int dpi) {
    Layout scaled{ScaleBounds(design.client, dpi), design.items};
    for (LayoutItem& item : scaled.items) item.bounds = ScaleBounds(item.bounds, dpi);
    return scaled;
}

}  // namespace kelo::ui::forms
