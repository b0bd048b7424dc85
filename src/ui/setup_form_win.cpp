/*
 * Builds the setup wizard's form and runs its two steps: the constructor places every control at
 * its design rectangle, gives it a fixed identifier and hides or disables the options, then
 * FormCreate fills in the module's texts and character set. Ticking the agreement enables the
 * options controls and Next. The first Next shows the options step. The second Next checks the
 * typed folder, asks the destination callback, makes the folder and closes the form. The check-box
 * clicks and ConfirmFolder all write into choices_, which Choices() hands back after the form
 * closes; Cancel closes it with proceed still false.
 */
#include "ui/setup_form.h"

#include "platform/file_helpers.h"
#include "platform/path_helpers.h"
#include "platform/text_codec.h"
#include "ui/folder_browser.h"
#include "ui/forms/application.h"
#include "ui/wizard_layout.h"

#include <shlobj.h>

#include <algorithm>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kelo::ui {
namespace {

using forms::Bounds;
using forms::HorizontalAlignment;
using forms::Label;
using forms::VerticalLayout;
using Controls = std::initializer_list<forms::Control*>;

// Used by the title and the pre-agreement label: centred both ways and wrapped over several lines.
constexpr Label::Style kCentredLabel{
    .alignment = HorizontalAlignment::Center, .layout = VerticalLayout::Center, .wordWrap = true};
// Added, scaled by the check box, to the caption's measured width, so the box and its gap keep
// their room at every DPI.
constexpr int kCheckBoxGlyphRoom = 24;  // the box and its gap beside the caption

// Because the form stays on top, PathBitBtnClick hides it while the folder browser is open.
const forms::FormStyle kSetupFormStyle{.className = kSetupFormClass,
                                       .stayOnTop = true,
                                       .sizeableBorder = true,
                                       .autoSize = true,
                                       .designBounds = {0, 0, 569, 340}};

// Folders only, with the button for a new one.
constexpr BrowseOptions kWizardBrowse{.allowNewFolder = true};
static_assert(BrowseFlags(kWizardBrowse) == 0x41);

// Creates the folder with every missing parent; true when it exists then,
// `created` when this made it.
bool ForceFolder(const std::string& folder, bool& created) {
    // Reset first, so a folder that was already there reports that this call did not make it.
    created = false;
    if (platform::FolderExists(folder)) return true;
    // The folder is passed without its trailing backslash. `created` is true only when this call
    // made it; the result is still judged by whether the folder exists afterwards.
    created = ::SHCreateDirectoryExA(nullptr, platform::StripBackslash(folder).c_str(), nullptr) ==
              ERROR_SUCCESS;
    return platform::FolderExists(folder);
}

}  // namespace

// The options controls are children of the group box and the two buttons are children of the
// bottom panel, so they move and hide with their parents.
SetupForm::SetupForm(TextSource& texts, WizardStart start, BoxVoice voice)
    : forms::Form(kSetupFormStyle),
      titleLabel(*this, WizardBounds(kTitleItem), kCentredLabel),
      licenceMemo(*this, WizardBounds(kLicenceMemoItem), 0),
      licenceCheckBox(*this, WizardBounds(kLicenceCheckItem), 1, false),
      bottomPanel(*this, WizardBounds(kBottomPanelItem), 2),
      advancedGroupBox(*this, WizardBounds(kOptionsGroupItem), 3),
      pathLabeledEdit(advancedGroupBox, WizardBounds(kPathItem), 2),
      pathBitBtn(advancedGroupBox, WizardBounds(kBrowseItem), 3),
      desktopIconCheckBox(advancedGroupBox, WizardBounds(kDesktopIconItem), 0, true),
      runCheckBox(advancedGroupBox, WizardBounds(kRunItem), 1, true),
      cancelBitBtn(bottomPanel, WizardBounds(kCancelItem), 0),
      nextBitBtn(bottomPanel, WizardBounds(kNextItem), 1),
      brandImage(*this, WizardBounds(kBrandItem), true),
      preLicenceLabel(*this, WizardBounds(kPreLicenceItem), kCentredLabel),
      texts_(texts),
      start_(std::move(start)),
      voice_(std::move(voice)) {
    // The form's look and behaviour: fonts, pictures, cursors, states and events.
    SetFormFont({});
    titleLabel.SetOwnFont({.bold = true});
    licenceMemo.SetOwnFont({.italic = true});
    SetIcon(kFormIcon);
    brandImage.LoadBitmap(kBrandBitmap);
    cancelBitBtn.LoadGlyph(kCancelGlyph, 2, forms::GlyphLayout::Left);
    nextBitBtn.LoadGlyph(kNextGlyph, 1, forms::GlyphLayout::Right);
    pathBitBtn.SetText(L"...");
    namespace ids = setup_form_ids;
    // Fixed identifiers let an outside program find each control whatever order the controls were
    // made in.
    const std::pair<forms::Control*, int> fixedIds[] = {
        {&cancelBitBtn, ids::kCancel},           {&nextBitBtn, ids::kNext},
        {&licenceCheckBox, ids::kLicenceCheckBox}, {&licenceMemo, ids::kLicenceMemo},
        {&pathLabeledEdit, ids::kPath},          {&pathBitBtn, ids::kBrowse},
        {&desktopIconCheckBox, ids::kDesktopIcon}, {&runCheckBox, ids::kRun},
        {&titleLabel, ids::kTitle},              {&preLicenceLabel, ids::kPreLicence},
        {&advancedGroupBox, ids::kOptionsGroup}, {&bottomPanel, ids::kBottomPanel},
    };
    for (const auto& [control, id] : fixedIds) control->SetId(id);
    // The agreement is announced by the label above it.
    licenceMemo.NameBy(preLicenceLabel);
    AlignToBottom(bottomPanel);
    defaultButton = &cancelBitBtn;
    cancelButton = &cancelBitBtn;

    for (forms::Control* c : Controls{&licenceCheckBox, &cancelBitBtn, &nextBitBtn,
                                       &desktopIconCheckBox, &runCheckBox, &pathBitBtn})
        c->handCursor = true;

    // The form opens on the agreement step: Next and the whole options group stay disabled until
    // the agreement is ticked.
    nextBitBtn.SetEnabled(false);
    advancedGroupBox.SetVisible(false);
    advancedGroupBox.SetEnabled(false);
    desktopIconCheckBox.SetEnabled(false);
    runCheckBox.SetEnabled(false);
    pathLabeledEdit.SetEnabled(false);
    pathBitBtn.SetEnabled(false);

    licenceCheckBox.onClick = [this] { LicenceCheckBoxClick(); };
    desktopIconCheckBox.onClick = [this] { DesktopIconCheckBoxClick(); };
    runCheckBox.onClick = [this] { RunCheckBoxClick(); };
    pathBitBtn.onClick = [this] { PathBitBtnClick(); };
    nextBitBtn.onClick = [this] { NextBitBtnClick(); };
    cancelBitBtn.onClick = [this] { CancelBitBtnClick(); };
    onShow = [this] { FormShow(); };
    onDpiChanged = [this] { FitTextsToDpi(); };

    // Called after the events are wired; its two click calls copy the check boxes' starting states
    // into choices_.
    FormCreate();
}

void SetupForm::FormCreate() {
    // Starts from the prepared folder with proceed false, so closing the form at any point before
    // ConfirmFolder succeeds means no installation.
    choices_.proceed = false;
    choices_.installDir = start_.installDir;
    DesktopIconCheckBoxClick();
    RunCheckBoxClick();

    // Only the low byte of the module's value is used as the font character set.
    ApplyCharset(static_cast<uint8_t>(start_.charset & 0xFF));

    const WizardTexts t = ComposeWizardTexts(texts_, start_.version);
    SetCaption(t.caption);
    forms::Application().SetTitle(t.caption);
    titleLabel.SetText(t.title);
    preLicenceLabel.SetText(t.preLicence);
    licenceMemo.SetText(t.licence);
    SetCheckBoxCaption(licenceCheckBox, t.licenceCheck);
    advancedGroupBox.SetText(t.options);
    pathLabeledEdit.SetLabelText(t.folderLabel);
    pathLabeledEdit.SetHint(t.pathHint);
    pathLabeledEdit.SetSystemText(choices_.installDir);
    SetCheckBoxCaption(desktopIconCheckBox, t.desktopShortcut);
    SetCheckBoxCaption(runCheckBox, t.runAfterInstall);
    cancelBitBtn.SetText(t.cancel);
    nextBitBtn.SetText(t.next);
    // Runs after the check-box captions are set, because setting a caption widens its box, and the
    // group's width depends on those boxes.
    CoverAgreementWithOptions();

    SetActiveControl(licenceMemo);
}

// The module's character set goes to the form's font and to the controls
// whose design says that they show the module's texts.
void SetupForm::ApplyCharset(uint8_t charset) {
    SetFontCharset(charset);
    // An item's index in the design is its WizardItem value, which is why the index can be cast to
    // it.
    const std::vector<forms::LayoutItem>& items = WizardDesign().items;
    for (std::size_t item = 0; item < items.size(); ++item)
        if (items[item].text == forms::ItemText::Localized)
            TextControlOf(static_cast<WizardItem>(item)).SetFontCharset(charset);
}

// The control that shows an item's text: a labelled edit's is its label.
forms::Control& SetupForm::TextControlOf(WizardItem item) {
    switch (item) {
        case kTitleItem: return titleLabel;
        case kBrandItem: return brandImage;
        case kPreLicenceItem: return preLicenceLabel;
        case kLicenceMemoItem: return licenceMemo;
        case kLicenceCheckItem: return licenceCheckBox;
        case kBottomPanelItem: return bottomPanel;
        case kCancelItem: return cancelBitBtn;
        case kNextItem: return nextBitBtn;
        case kOptionsGroupItem: return advancedGroupBox;
        case kDesktopIconItem: return desktopIconCheckBox;
        case kRunItem: return runCheckBox;
        case kPathItem: return pathLabeledEdit.EditLabel();
        case kBrowseItem: return pathBitBtn;
    }
    return *this;  // not reached: every item is named above
}

void SetupForm::SetCheckBoxCaption(forms::CheckBox& box, const std::wstring& caption) {
    box.SetText(caption);
    FitCheckBoxToCaption(box);
}

void SetupForm::FitCheckBoxToCaption(forms::CheckBox& box) {
    // The width is the caption's text width in the control's current font plus the glyph room, so
    // it is measured again after every caption or DPI change.
    box.SetWidth(TextWidth(forms::WideText(box.Handle())) + box.Scaled(kCheckBoxGlyphRoom));
}

// At a new DPI the controls stand at their design rectangles scaled; what
// was sized by its text is measured again in the new fonts.
void SetupForm::FitTextsToDpi() {
    // The check boxes are measured first, then the group is widened from their new bounds.
    for (forms::CheckBox* box : {&licenceCheckBox, &desktopIconCheckBox, &runCheckBox})
        FitCheckBoxToCaption(*box);
    CoverAgreementWithOptions();
}

// On the options step the group covers the agreement and its check box.  A
// caption wider than the design (Russian, say) widens the check box, so the
// group widens with it rather than leave the caption's tail showing.
void SetupForm::CoverAgreementWithOptions() {
    const forms::Bounds group = advancedGroupBox.GetBounds();
    // For example, with the group spanning 10 to 500 and the check box ending at 540, the group
    // gets width 530, so its right edge reaches 540. A group that is already wide enough is never
    // narrowed.
    const int right = std::max(licenceCheckBox.GetBounds().Right(), licenceMemo.GetBounds().Right());
    if (right > group.Right()) advancedGroupBox.SetWidth(right - group.left);
}

void SetupForm::FormShow() {
    // Brings a window of the form's class to the foreground, which the top-most style alone does
    // not do.
    if (HWND window = ::FindWindowA(kSetupFormClass, nullptr)) ::SetForegroundWindow(window);
}

void SetupForm::LicenceCheckBoxClick() {
    // Unticking disables the options and Next again, so a folder can only be confirmed while the
    // agreement stands ticked.
    const bool accepted = licenceCheckBox.Checked();
    for (forms::Control* c : Controls{&advancedGroupBox, &pathLabeledEdit, &pathBitBtn,
                                       &desktopIconCheckBox, &runCheckBox, &nextBitBtn})
        c->SetEnabled(accepted);
}

void SetupForm::DesktopIconCheckBoxClick() {
    choices_.createDesktopShortcut = desktopIconCheckBox.Checked();
}

void SetupForm::RunCheckBoxClick() { choices_.runProgramAfterInstall = runCheckBox.Checked(); }

void SetupForm::PathBitBtnClick() {
    // The form stays on top and would hide the browser, which has no owner.
    Hide();
    // The edit is refreshed only when the browser reports a choice; on cancel it keeps whatever
    // the user typed.
    if (BrowseForFolder(texts_.Block(kFolderKey, false), L"", choices_.installDir, kWizardBrowse))
        pathLabeledEdit.SetSystemText(choices_.installDir);
    Show();
}

void SetupForm::NextBitBtnClick() {
    // Whether the options group is visible tells the step: while it is hidden, Next shows it; once
    // it is shown, Next confirms the folder.
    switch (NextActionFor(advancedGroupBox.Visible())) {
        case NextAction::ShowOptions: ShowStep(kOptionsStep); break;
        case NextAction::ConfirmFolder: ConfirmFolder(); break;
    }
}

void SetupForm::ShowStep(const WizardStep& step) {
    preLicenceLabel.SetVisible(step.preLicenceVisible);
    // Each step sets its own title height, along with which of the pre-agreement label and the
    // options group is visible.
    titleLabel.SetDesignHeight(step.titleHeight);
    advancedGroupBox.SetVisible(step.optionsVisible);
}

void SetupForm::ConfirmFolder() {
    // The folder is taken from the edit as typed and given a trailing backslash, so every check
    // and the returned choice see the same form.
    choices_.installDir = pathLabeledEdit.Text();
    platform::AddBackslash(choices_.installDir);
    // Each refusal shows its warning and returns with the form still on the options step, so the
    // user can correct the folder.
    switch (JudgeDestination(choices_.installDir)) {
        case FolderVerdict::MissingProductWord:
            ShowLocalizedWarning(voice_, texts_.Block(kPathDemandKey, false));
            return;
        case FolderVerdict::NotAFullPath:
            ShowLocalizedWarning(voice_, texts_.Block(kBadFolderKey, false));
            return;
        case FolderVerdict::Acceptable:
            break;
    }
    // Refused before the folder is made: nothing is written for a folder
    // that cannot take the installation.
    if (!DestinationFits(choices_.installDir)) return;
    // The setup's own folder maker is used when it is given; either one sets installDirMade.
    const bool exists = start_.makeFolder ? start_.makeFolder(choices_.installDir, choices_.installDirMade)
                                          : ForceFolder(choices_.installDir, choices_.installDirMade);
    if (!exists) {
        ShowLocalizedWarning(voice_, texts_.Block(kBadFolderKey, false));
        return;
    }
    // proceed becomes true only here, once the folder exists, right before the form closes.
    choices_.proceed = true;
    Close();
}

bool SetupForm::DestinationFits(const std::string& folder) {
    if (!start_.checkDestination) return true;
    const DestinationCheck check = start_.checkDestination(folder);
    // Each refusal shows a warning that names the folder without its trailing backslash, with the
    // ANSI paths converted to wide text, and returns false so that nothing is created.
    switch (check.verdict) {
        case DestinationCheck::Verdict::Fits:
            return true;
        case DestinationCheck::Verdict::PathTooLong:
            ShowLocalizedWarning(voice_, PathTooLongText(texts_, platform::FromAnsi(platform::StripBackslash(folder)),
                                                         check.longestFolder));
            return false;
        case DestinationCheck::Verdict::OpenToUsers:
            ShowLocalizedWarning(voice_, OpenFolderText(texts_, platform::FromAnsi(platform::StripBackslash(folder)),
                                                        platform::FromAnsi(check.openFolder),
                                                        platform::FromAnsi(platform::StripBackslash(check.defaultFolder))));
            return false;
        case DestinationCheck::Verdict::NoPermissions:
            ShowLocalizedWarning(voice_, NoPermissionsText(texts_, platform::FromAnsi(platform::StripBackslash(folder)),
                                                           platform::FromAnsi(platform::StripBackslash(check.defaultFolder))));
            return false;
        case DestinationCheck::Verdict::TooLittleSpace:
            ShowLocalizedWarning(voice_, DiskSpaceText(texts_, platform::FromAnsi(check.volume), check.needed,
                                                       check.free));
            return false;
    }
    // A verdict not listed above counts as fitting.
    return true;
}

// Closing here leaves proceed false, as FormCreate set it.
void SetupForm::CancelBitBtnClick() { Close(); }

}  // namespace kelo::ui
