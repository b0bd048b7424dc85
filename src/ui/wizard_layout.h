// Where the wizard's controls sit at 96 DPI, as data: the form scales this
// layout to its window's DPI.  The options group lies over the agreement
// and its check box (only one of them shows at a time), and its lower edge
// runs a few pixels into the bottom panel, on purpose.
//
// Pure: no windows.h.
#pragma once

#include "ui/forms/layout.h"

namespace kelo::ui {

// Index of each control in WizardDesign().items.
enum WizardItem : int {
    kTitleItem,
    kBrandItem,
    kPreLicenceItem,
    kLicenceMemoItem,
    kLicenceCheckItem,
    kBottomPanelItem,
    kCancelItem,
    kNextItem,
    kOptionsGroupItem,
    kDesktopIconItem,
    kRunItem,
    kPathItem,
    kBrowseItem,
};

const forms::Layout& WizardDesign();

// The design rectangle of one control.
inline const forms::Bounds& WizardBounds(WizardItem item) { return WizardDesign().items[item].bounds; }

}  // namespace kelo::ui
