#include "ui/wizard_layout.h"

#include "ui/wizard_rules.h"

namespace kelo::ui {

const forms::Layout& WizardDesign() {
    using forms::kClientArea;
    static const forms::Layout design{
        {0, 0, 553, 301},
        {
            {"TitleLabel", kClientArea, {64, 0, 489, kTitleHeight}},
            {"BrandImage", kClientArea, {0, 0, 64, 64}},
            {"PreLicenceLabel", kClientArea, {64, 24, 489, kPreLicenceHeight}},
            {"LicenceMemo", kClientArea, {8, 64, 537, 148}},
            {"LicenceCheckBox", kClientArea, {8, 232, 512, 17}},
            {"BottomPanel", kClientArea, {0, 260, 553, 41}},
            {"CancelBitBtn", kBottomPanelItem, {8, 8, 113, 25}},
            {"NextBitBtn", kBottomPanelItem, {432, 8, 113, 25}},
            {"AdvancedGroupBox", kClientArea, {0, 64, 553, 201}},
            {"DesktopIconCheckBox", kOptionsGroupItem, {8, 32, 540, 17}},
            {"RunCheckBox", kOptionsGroupItem, {8, 64, 540, 17}},
            {"PathLabeledEdit", kOptionsGroupItem, {8, 136, 481, 24}},
            {"PathBitBtn", kOptionsGroupItem, {496, 136, 49, 24}},
        }};
    return design;
}

}  // namespace kelo::ui
