// The setup wizard: one form with two steps, the end-user agreement (which
// must be accepted with a check box) and the installation options
// (destination folder, desktop shortcut, running the program afterwards).
//
// The entry point makes the form after a successful preparation phase and
// runs the application's message loop until it closes.  The form writes its
// results into the setup state: Proceed (true only when the user confirmed
// a usable folder), InstallDir, CreateDesktopShortcut and
// RunProgramAfterInstall.  Every text comes from `texts`, by default the
// current language module; the font character set is the module's.
//
// Cancel is both the default and the cancel button: Esc, and Enter on a
// control that does not use Enter itself, close the form without installing.
#pragma once

#include "ui/forms/controls.h"
#include "ui/forms/container.h"
#include "ui/forms/form.h"
#include "ui/wizard_rules.h"
#include "ui/wizard_texts.h"

namespace kelo::ui {

// Resource names of the form's pictures (resources/pictures.rc).
inline constexpr const char kFormIcon[] = "MAINICON";
inline constexpr const char kBrandBitmap[] = "KELO_BRAND";
inline constexpr const char kCancelGlyph[] = "KELO_CANCEL_GLYPH";  // normal and disabled
inline constexpr const char kNextGlyph[] = "KELO_NEXT_GLYPH";
inline constexpr const char kSetupFormClass[] = "TSetupForm";

class TSetupForm : public forms::TForm {
public:
    explicit TSetupForm(TextSource& texts = ModuleTexts());

    forms::TLabel TitleLabel;
    forms::TMemo LicenceMemo;
    forms::TCheckBox LicenceCheckBox;
    forms::TPanel BottomPanel;
    forms::TGroupBox AdvancedGroupBox;
    forms::TLabeledEdit PathLabeledEdit;
    forms::TBitBtn PathBitBtn;
    forms::TCheckBox DesktopIconCheckBox;
    forms::TCheckBox RunCheckBox;
    forms::TBitBtn CancelBitBtn;
    forms::TBitBtn NextBitBtn;
    forms::TImage BrandImage;
    forms::TLabel PreLicenceLabel;

    void FormCreate();
    void FormShow();
    void LicenceCheckBoxClick();
    void DesktopIconCheckBoxClick();
    void RunCheckBoxClick();
    void PathBitBtnClick();
    void NextBitBtnClick();
    void CancelBitBtnClick();

private:
    void ApplyCharset(uint8_t charset);
    void ShowStep(const WizardStep& step);
    void ConfirmFolder();
    void SetCheckBoxCaption(forms::TCheckBox& box, const std::string& caption);

    TextSource& texts_;
};

}  // namespace kelo::ui
