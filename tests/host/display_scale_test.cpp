#include "ui/forms/dpi_scale.h"
#include "ui/forms/layout.h"
#include "ui/progress_layout.h"
#include "ui/wizard_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace kelo::ui {
namespace {

using forms::Bounds;
using forms::Layout;

// 100 %, 125 %, 150 %, 175 %, 200 %, 300 %.
constexpr int kDpis[] = {96, 120, 144, 168, 192, 288};

bool Overlap(const Bounds& a, const Bounds& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

bool Inside(const Bounds& inner, const Bounds& outer) {
    return inner.left >= 0 && inner.top >= 0 && inner.Right() <= outer.width && inner.Bottom() <= outer.height;
}

const Bounds& ParentArea(const Layout& layout, int parent) {
    return parent == forms::kClientArea ? layout.client : layout.items[parent].bounds;
}

// Every edge lies within half a pixel of the exact DPI / 96 multiple.
void ExpectProportional(const Layout& design, const Layout& scaled, int dpi) {
    const double factor = dpi / 96.0;
    auto near = [&](int designEdge, int scaledEdge, const std::string& what) {
        EXPECT_LE(std::abs(scaledEdge - designEdge * factor), 0.5) << what << " at " << dpi;
    };
    near(design.client.width, scaled.client.width, "client width");
    near(design.client.height, scaled.client.height, "client height");
    for (std::size_t i = 0; i < design.items.size(); ++i) {
        const Bounds& d = design.items[i].bounds;
        const Bounds& s = scaled.items[i].bounds;
        const std::string name = design.items[i].name;
        near(d.left, s.left, name + " left");
        near(d.top, s.top, name + " top");
        near(d.Right(), s.Right(), name + " right");
        near(d.Bottom(), s.Bottom(), name + " bottom");
    }
}

// The siblings that overlap at `dpi`, by name.
std::set<std::pair<std::string, std::string>> OverlappingSiblings(const Layout& layout) {
    std::set<std::pair<std::string, std::string>> found;
    for (std::size_t i = 0; i < layout.items.size(); ++i)
        for (std::size_t j = i + 1; j < layout.items.size(); ++j)
            if (layout.items[i].parent == layout.items[j].parent &&
                Overlap(layout.items[i].bounds, layout.items[j].bounds))
                found.insert({layout.items[i].name, layout.items[j].name});
    return found;
}

TEST(ScaleToDpi, RoundsToTheNearestPixel) {
    struct Case {
        int pixels, dpi, expected;
    };
    const Case cases[] = {
        {13, 96, 13}, {13, 120, 16},  {13, 144, 20}, {13, 168, 23}, {13, 192, 26},
        {13, 288, 39}, {-13, 120, -16}, {-13, 144, -20}, {3, 120, 4},  {2, 120, 3},
        {0, 192, 0},  {553, 0, 553},   // an unknown DPI is the design's
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::ScaleToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
}

TEST(ScaleBounds, ScalesEdgesSoThatTouchingRectanglesStillTouch) {
    // 17 and 41 pixels at 125 % are 21.25 and 51.25: scaled by size they
    // would leave a gap or an overlap; by edges they meet.
    const Bounds upper{64, 7, 489, 17};
    const Bounds lower{64, 24, 489, 41};
    for (int dpi : kDpis) {
        const Bounds a = forms::ScaleBounds(upper, dpi);
        const Bounds b = forms::ScaleBounds(lower, dpi);
        EXPECT_EQ(a.Bottom(), b.top) << dpi;
        EXPECT_EQ(forms::ScaleBounds({0, 0, 553, 301}, dpi).width, forms::ScaleToDpi(553, dpi));
    }
}

TEST(WizardLayout, KeepsItsProportionsAndStaysInsideTheFormAtEveryScale) {
    const Layout& design = WizardDesign();
    // The overlaps the layout has on purpose: the options group lies over
    // the agreement, its check box and the top of the bottom panel; the
    // label above the agreement (hidden on the options step) reaches one
    // pixel into the agreement's frame.
    const std::set<std::pair<std::string, std::string>> designed = {
        {"LicenceMemo", "AdvancedGroupBox"},
        {"LicenceCheckBox", "AdvancedGroupBox"},
        {"BottomPanel", "AdvancedGroupBox"},
        {"PreLicenceLabel", "AdvancedGroupBox"},
        {"PreLicenceLabel", "LicenceMemo"},
    };
    EXPECT_EQ(OverlappingSiblings(design), designed);
    for (int dpi : kDpis) {
        const Layout scaled = forms::ScaleLayout(design, dpi);
        ExpectProportional(design, scaled, dpi);
        EXPECT_EQ(OverlappingSiblings(scaled), designed) << dpi;
        for (const forms::LayoutItem& item : scaled.items)
            EXPECT_TRUE(Inside(item.bounds, ParentArea(scaled, item.parent))) << item.name << " at " << dpi;
        // The form fits its controls: the client is exactly as large as they reach.
        int right = 0, bottom = 0;
        for (const forms::LayoutItem& item : scaled.items)
            if (item.parent == forms::kClientArea) {
                right = std::max(right, item.bounds.Right());
                bottom = std::max(bottom, item.bounds.Bottom());
            }
        EXPECT_EQ(right, scaled.client.width) << dpi;
        EXPECT_EQ(bottom, scaled.client.height) << dpi;
    }
}

TEST(ProgressLayout, KeepsTheDesignedOuterSizeAt96AndScalesTheClientArea) {
    const FrameSize frame96{8, 26};
    const ProgressGeometry at96 = ProgressGeometryFor(96, frame96, frame96);
    EXPECT_EQ(at96.outerWidth, kProgressWidth);
    EXPECT_EQ(at96.outerHeight, kProgressHeight);
    EXPECT_EQ(at96.layout.client, (Bounds{0, 0, 400, 50}));

    for (int dpi : kDpis) {
        // The frame at another DPI rounds its own way; the client does not follow it.
        const FrameSize frame{forms::ScaleToDpi(8, dpi) + 1, forms::ScaleToDpi(26, dpi) - 1};
        const ProgressGeometry g = ProgressGeometryFor(dpi, frame96, frame);
        const Layout design = ProgressDesign(frame96);
        ExpectProportional(design, g.layout, dpi);
        EXPECT_EQ(g.outerWidth, g.layout.client.width + frame.width);
        EXPECT_EQ(g.outerHeight, g.layout.client.height + frame.height);
        EXPECT_TRUE(OverlappingSiblings(g.layout).empty()) << dpi;
        // The text line and the bar reach a pixel or two under the frame at
        // 96 DPI (399 and 400 pixels wide from 2 in a window 408 wide); at
        // any DPI they reach no further than those pixels scaled.
        for (int item : {kProgressLabelItem, kProgressBarItem}) {
            const int over96 = design.items[item].bounds.Right() - design.client.width;
            const int over = g.layout.items[item].bounds.Right() - g.layout.client.width;
            EXPECT_LE(std::abs(over - over96 * dpi / 96.0), 1.0) << design.items[item].name << " at " << dpi;
            EXPECT_LE(g.layout.items[item].bounds.Bottom(), g.layout.client.height) << dpi;
        }
    }
}

}  // namespace
}  // namespace kelo::ui
