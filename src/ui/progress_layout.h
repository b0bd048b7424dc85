// The progress window's layout: an outer size of 408 x 76 at 96 DPI, with
// the line of text and the bar in its client area.  At another DPI the
// client area and the controls are scaled, and the frame and caption are
// whatever the system draws at that DPI, so that the client keeps its
// proportion however the frame's metrics round.
//
// Pure: no windows.h.
#pragma once

#include "ui/forms/layout.h"

namespace kelo::ui {

inline constexpr int kProgressWidth = 408;
inline constexpr int kProgressHeight = 76;

enum ProgressItem : int { kProgressLabelItem, kProgressBarItem };

// The frame and caption of the window: outer size less client size.
struct FrameSize {
    int width = 0;
    int height = 0;
};

struct ProgressGeometry {
    int outerWidth;
    int outerHeight;
    forms::Layout layout;  // client area, label, bar
};

// The layout at 96 DPI, given the frame at 96 DPI.
forms::Layout ProgressDesign(FrameSize frameAtDesign);

// The window at `dpi`: the design scaled, with the frame drawn at `dpi`.
ProgressGeometry ProgressGeometryFor(int dpi, FrameSize frameAtDesign, FrameSize frameAtDpi);

}  // namespace kelo::ui
