/*
 * Builds the progress window's layout at design DPI and scales it to a given DPI. The design
 * client area is the 408 x 76 outer size less the frame at design DPI. After scaling, the frame as
 * drawn at the new DPI is added back to give the outer size.
 */
#include "ui/progress_layout.h"

#include <utility>

namespace kelo::ui {

forms::Layout ProgressDesign(FrameSize frameAtDesign) {
    using forms::kClientArea;
    // The label is one pixel narrower than the bar, on purpose.
    return {{0, 0, kProgressWidth - frameAtDesign.width, kProgressHeight - frameAtDesign.height},
            {
                {"label", kClientArea, {2, 2, 399, 20}},
                {"bar", kClientArea, {2, 24, 400, 20}},
            }};
}

ProgressGeometry ProgressGeometryFor(int dpi, FrameSize frameAtDesign, FrameSize frameAtDpi) {
    forms::Layout layout = forms::ScaleLayout(ProgressDesign(frameAtDesign), dpi);
    // For example, a client area scaled to 612 x 57 with a 16 x 39 frame at that DPI gives an
    // outer size of 628 x 96.
    return {layout.client.width + frameAtDpi.width, layout.client.height + frameAtDpi.height,
            std::move(layout)};
}

}  // namespace kelo::ui
