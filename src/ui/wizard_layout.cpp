/*
 * Builds the wizard's 96-DPI layout table once: each entry names a control, its parent (client
 * area, bottom panel or options group), its rectangle and whether it shows a module text.
 */
#include "ui/wizard_layout.h"

#include "ui/wizard_rules.h"

namespace kelo::ui {

const forms::Layout& WizardDesign() {
    using forms::kClientArea;
    // The controls that show the language module's texts: the browse
    // button's "...", the folder's path and the picture do not.
    constexpr forms::ItemText kModuleText = forms::ItemText::Localized;
    // A function-local static, built on the first call and shared by every later caller; its items
    // must keep WizardItem's order, because WizardBounds indexes them by that enum, so a new
    // control goes in at the same place in both.
    static const forms::Layout design{
        {0, 0, 553, 301},
        {
            {"TitleLabel", kClientArea, {64, 0, 489, kTitleHeight}, kModuleText},
            {"BrandImage", kClientArea, {0, 0, 64, 64}},
            {"PreLicenceLabel", kClientArea, {64, 24, 489, kPreLicenceHeight}, kModuleText},
            {"LicenceMemo", kClientArea, {8, 64, 537, 148}, kModuleText},
            {"LicenceCheckBox", kClientArea, {8, 232, 512, 17}, kModuleText},
            {"BottomPanel", kClientArea, {0, 260, 553, 41}},
            {"CancelBitBtn", kBottomPanelItem, {8, 8, 113, 25}, kModuleText},
            {"NextBitBtn", kBottomPanelItem, {432, 8, 113, 25}, kModuleText},
            {"AdvancedGroupBox", kClientArea, {0, 64, 553, 201}, kModuleText},
            {"DesktopIconCheckBox", kOptionsGroupItem, {8, 32, 540, 17}, kModuleText},
            {"RunCheckBox", kOptionsGroupItem, {8, 64, 540, 17}, kModuleText},
            {"PathLabeledEdit", kOptionsGroupItem, {8, 136, 481, 24}, kModuleText},  // its label
            {"PathBitBtn", kOptionsGroupItem, {496, 136, 49, 24}},
        }};
    // The reference stays valid for the program's whole life.
    return design;
}

}  // namespace kelo::ui
