// The setup wizard: one form with two steps, the end-user agreement (which
// must be accepted with a check box) and the installation options
// (destination folder, desktop shortcut, running the program afterwards).
//
// The setup makes the form after a successful preparation phase, with the
// prepared folder, and runs the application's message loop until it closes;
// then Choices() holds what the user chose: proceed (true only when the user
// confirmed a usable folder), the install folder, the desktop shortcut and
// running the program afterwards.  Every text comes from `texts` (the
// language module in the setup); the font character set is the module's,
// and the warnings speak with `voice`.
//
// Cancel is both the default and the cancel button: Esc, and Enter on a
// control that does not use Enter itself, close the form without installing.
#pragma once

#include "ui/forms/controls.h"
#include "ui/forms/container.h"
#include "ui/forms/form.h"
#include "ui/message_boxes.h"
#include "ui/wizard_layout.h"
#include "ui/wizard_rules.h"
#include "ui/wizard_texts.h"

#include <functional>

namespace kelo::ui {

// Resource names of the form's pictures (resources/pictures.rc).
inline constexpr const char kFormIcon[] = "MAINICON";
inline constexpr const char kBrandBitmap[] = "KELO_BRAND";
inline constexpr const char kCancelGlyph[] = "KELO_CANCEL_GLYPH";  // normal and disabled
inline constexpr const char kNextGlyph[] = "KELO_NEXT_GLYPH";
inline constexpr const char kSetupFormClass[] = "TSetupForm";

// Control identifiers, for programs that drive the wizard (the test robot).
// Cancel has the dialog identifier of a cancel button.
namespace setup_form_ids {
inline constexpr int kCancel = 2;  // IDCANCEL
inline constexpr int kNext = 1001;
inline constexpr int kLicenceCheckBox = 1002;
inline constexpr int kLicenceMemo = 1003;
inline constexpr int kPath = 1004;
inline constexpr int kBrowse = 1005;
inline constexpr int kDesktopIcon = 1006;
inline constexpr int kRun = 1007;
inline constexpr int kTitle = 1008;
inline constexpr int kPreLicence = 1009;
inline constexpr int kOptionsGroup = 1010;
inline constexpr int kBottomPanel = 1011;
}  // namespace setup_form_ids

// What the wizard starts from.
struct WizardStart {
    std::string installDir;  // ends in a backslash
    std::wstring version;
    int32_t charset = 255;   // the language module's LangCharSet
    // Asked of a destination that the wizard would accept (ending in a
    // backslash), before anything is written: a folder refused here is not
    // created and the wizard stays on the options step.  None: every
    // destination fits.
    std::function<DestinationCheck(const std::string& folder)> checkDestination;
    // Makes an accepted destination with every missing parent; true when
    // it exists then, `made` when this made it.  None: Windows makes them
    // with the permissions they inherit.
    std::function<bool(const std::string& folder, bool& made)> makeFolder;
};

// What the user chose; proceed is false when the wizard was closed without
// a confirmed folder.
struct WizardChoices {
    bool proceed = false;
    std::string installDir;  // ends in a backslash
    // The wizard made the install folder (it was not there): nothing is in it
    // yet, and an installation that is undone takes it away again while it
    // is empty.
    bool installDirMade = false;
    bool createDesktopShortcut = false;
    bool runProgramAfterInstall = false;
};

class SetupForm : public forms::Form {
public:
    SetupForm(TextSource& texts, WizardStart start, BoxVoice voice);

    const WizardChoices& Choices() const noexcept { return choices_; }

    forms::Label titleLabel;
    forms::Memo licenceMemo;
    forms::CheckBox licenceCheckBox;
    forms::Panel bottomPanel;
    forms::GroupBox advancedGroupBox;
    forms::LabeledEdit pathLabeledEdit;
    forms::BitBtn pathBitBtn;
    forms::CheckBox desktopIconCheckBox;
    forms::CheckBox runCheckBox;
    forms::BitBtn cancelBitBtn;
    forms::BitBtn nextBitBtn;
    forms::Image brandImage;
    forms::Label preLicenceLabel;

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
    forms::Control& TextControlOf(WizardItem item);
    void ShowStep(const WizardStep& step);
    void ConfirmFolder();
    bool DestinationFits(const std::string& folder);
    void CoverAgreementWithOptions();
    void SetCheckBoxCaption(forms::CheckBox& box, const std::wstring& caption);
    void FitCheckBoxToCaption(forms::CheckBox& box);
    void FitTextsToDpi();

    TextSource& texts_;
    const WizardStart start_;
    const BoxVoice voice_;
    WizardChoices choices_;
};

}  // namespace kelo::ui
