#include "ui/setup_form.h"

#include "platform/file_helpers.h"
#include "platform/path_helpers.h"
#include "platform/text_codec.h"
#include "ui/folder_browser.h"
#include "ui/forms/application.h"

#include <shlobj.h>

#include <algorithm>

#include <initializer_list>
#include <utility>

namespace kelo::ui {
namespace {

using forms::Bounds;
using forms::HorizontalAlignment;
using forms::TLabel;
using forms::VerticalLayout;
using Controls = std::initializer_list<forms::TControl*>;

constexpr TLabel::Style kCentredLabel{HorizontalAlignment::Center, VerticalLayout::Center, true, false};
constexpr int kCheckBoxGlyphRoom = 24;  // the box and its gap beside the caption

const forms::FormStyle kSetupFormStyle{kSetupFormClass, true, true, true, {0, 0, 569, 340}};

// Creates the folder with every missing parent; true when it exists then.
bool ForceFolder(const std::string& folder) {
    if (platform::FolderExists(folder)) return true;
    ::SHCreateDirectoryExA(nullptr, platform::StripBackslash(folder).c_str(), nullptr);
    return platform::FolderExists(folder);
}

}  // namespace

TSetupForm::TSetupForm(TextSource& texts, WizardStart start, BoxVoice voice)
    : forms::TForm(kSetupFormStyle),
      TitleLabel(*this, {64, 0, 489, kTitleHeight}, kCentredLabel),
      LicenceMemo(*this, {8, 64, 537, 148}, 0),
      LicenceCheckBox(*this, {8, 232, 512, 17}, 1, false),
      BottomPanel(*this, {0, 260, 553, 41}, 2),
      AdvancedGroupBox(*this, {0, 64, 553, 201}, 3),
      PathLabeledEdit(AdvancedGroupBox, {8, 136, 481, 24}, 2),
      PathBitBtn(AdvancedGroupBox, {496, 136, 49, 24}, 3),
      DesktopIconCheckBox(AdvancedGroupBox, {8, 32, 540, 17}, 0, true),
      RunCheckBox(AdvancedGroupBox, {8, 64, 540, 17}, 1, true),
      CancelBitBtn(BottomPanel, {8, 8, 113, 25}, 0),
      NextBitBtn(BottomPanel, {432, 8, 113, 25}, 1),
      BrandImage(*this, {0, 0, 64, 64}, true),
      PreLicenceLabel(*this, {64, 24, 489, kPreLicenceHeight}, kCentredLabel),
      texts_(texts),
      start_(std::move(start)),
      voice_(std::move(voice)) {
    // The design: fonts, pictures, cursors, states and events.
    SetFormFont({});
    TitleLabel.SetOwnFont({.bold = true});
    LicenceMemo.SetOwnFont({.italic = true});
    SetIcon(kFormIcon);
    BrandImage.LoadBitmap(kBrandBitmap);
    CancelBitBtn.LoadGlyph(kCancelGlyph, 2, forms::GlyphLayout::Left);
    NextBitBtn.LoadGlyph(kNextGlyph, 1, forms::GlyphLayout::Right);
    PathBitBtn.SetText(L"...");
    namespace ids = setup_form_ids;
    const std::pair<forms::TControl*, int> fixedIds[] = {
        {&CancelBitBtn, ids::kCancel},           {&NextBitBtn, ids::kNext},
        {&LicenceCheckBox, ids::kLicenceCheckBox}, {&LicenceMemo, ids::kLicenceMemo},
        {&PathLabeledEdit, ids::kPath},          {&PathBitBtn, ids::kBrowse},
        {&DesktopIconCheckBox, ids::kDesktopIcon}, {&RunCheckBox, ids::kRun},
        {&TitleLabel, ids::kTitle},              {&PreLicenceLabel, ids::kPreLicence},
        {&AdvancedGroupBox, ids::kOptionsGroup}, {&BottomPanel, ids::kBottomPanel},
    };
    for (const auto& [control, id] : fixedIds) control->SetId(id);
    AlignToBottom(BottomPanel);
    DefaultButton = &CancelBitBtn;
    CancelButton = &CancelBitBtn;

    for (forms::TControl* c : Controls{&LicenceCheckBox, &CancelBitBtn, &NextBitBtn,
                                       &DesktopIconCheckBox, &RunCheckBox, &PathBitBtn})
        c->HandCursor = true;

    NextBitBtn.SetEnabled(false);
    AdvancedGroupBox.SetVisible(false);
    AdvancedGroupBox.SetEnabled(false);
    DesktopIconCheckBox.SetEnabled(false);
    RunCheckBox.SetEnabled(false);
    PathLabeledEdit.SetEnabled(false);
    PathBitBtn.SetEnabled(false);

    LicenceCheckBox.OnClick = [this] { LicenceCheckBoxClick(); };
    DesktopIconCheckBox.OnClick = [this] { DesktopIconCheckBoxClick(); };
    RunCheckBox.OnClick = [this] { RunCheckBoxClick(); };
    PathBitBtn.OnClick = [this] { PathBitBtnClick(); };
    NextBitBtn.OnClick = [this] { NextBitBtnClick(); };
    CancelBitBtn.OnClick = [this] { CancelBitBtnClick(); };
    OnShow = [this] { FormShow(); };

    FormCreate();
}

void TSetupForm::FormCreate() {
    choices_.proceed = false;
    choices_.installDir = start_.installDir;
    DesktopIconCheckBoxClick();
    RunCheckBoxClick();

    ApplyCharset(static_cast<uint8_t>(start_.charset & 0xFF));

    const WizardTexts t = ComposeWizardTexts(texts_, start_.version);
    SetCaption(t.caption);
    forms::Application().SetTitle(t.caption);
    TitleLabel.SetText(t.title);
    PreLicenceLabel.SetText(t.preLicence);
    LicenceMemo.SetText(t.licence);
    SetCheckBoxCaption(LicenceCheckBox, t.licenceCheck);
    AdvancedGroupBox.SetText(t.options);
    PathLabeledEdit.SetLabelText(t.folderLabel);
    PathLabeledEdit.SetHint(t.pathHint);
    PathLabeledEdit.SetSystemText(choices_.installDir);
    SetCheckBoxCaption(DesktopIconCheckBox, t.desktopShortcut);
    SetCheckBoxCaption(RunCheckBox, t.runAfterInstall);
    CancelBitBtn.SetText(t.cancel);
    NextBitBtn.SetText(t.next);
    CoverAgreementWithOptions();

    SetActiveControl(LicenceMemo);
}

// The module's character set goes to the form's font and to the controls
// that show the module's texts; the picture has no font.
void TSetupForm::ApplyCharset(uint8_t charset) {
    SetFontCharset(charset);
    for (forms::TControl* child : Children()) {
        if (dynamic_cast<forms::TLabel*>(child) || dynamic_cast<forms::TMemo*>(child) ||
            dynamic_cast<forms::TCheckBox*>(child)) {
            child->SetFontCharset(charset);
        } else if (auto* group = dynamic_cast<forms::TGroupBox*>(child)) {
            group->SetFontCharset(charset);
            for (forms::TControl* inner : group->Children()) {
                if (auto* edit = dynamic_cast<forms::TLabeledEdit*>(inner))
                    edit->EditLabel().SetFontCharset(charset);
                else if (dynamic_cast<forms::TCheckBox*>(inner))
                    inner->SetFontCharset(charset);
            }
        } else if (auto* panel = dynamic_cast<forms::TPanel*>(child)) {
            for (forms::TControl* inner : panel->Children())
                if (dynamic_cast<forms::TBitBtn*>(inner)) inner->SetFontCharset(charset);
        }
    }
}

void TSetupForm::SetCheckBoxCaption(forms::TCheckBox& box, const std::wstring& caption) {
    box.SetText(caption);
    box.SetWidth(TextWidth(caption) + kCheckBoxGlyphRoom);
}

// On the options step the group covers the agreement and its check box.  A
// caption wider than the design (Russian, say) widens the check box, so the
// group widens with it rather than leave the caption's tail showing.
void TSetupForm::CoverAgreementWithOptions() {
    const forms::Bounds group = AdvancedGroupBox.GetBounds();
    const int right = std::max(LicenceCheckBox.GetBounds().Right(), LicenceMemo.GetBounds().Right());
    if (right > group.Right()) AdvancedGroupBox.SetWidth(right - group.left);
}

void TSetupForm::FormShow() {
    if (HWND window = ::FindWindowA(kSetupFormClass, nullptr)) ::SetForegroundWindow(window);
}

void TSetupForm::LicenceCheckBoxClick() {
    const bool accepted = LicenceCheckBox.Checked();
    for (forms::TControl* c : Controls{&AdvancedGroupBox, &PathLabeledEdit, &PathBitBtn,
                                       &DesktopIconCheckBox, &RunCheckBox, &NextBitBtn})
        c->SetEnabled(accepted);
}

void TSetupForm::DesktopIconCheckBoxClick() {
    choices_.createDesktopShortcut = DesktopIconCheckBox.Checked();
}

void TSetupForm::RunCheckBoxClick() { choices_.runProgramAfterInstall = RunCheckBox.Checked(); }

void TSetupForm::PathBitBtnClick() {
    // The form stays on top and would hide the browser, which has no owner.
    Hide();
    if (BrowseForFolder(texts_.Block(kFolderKey, false), L"", choices_.installDir, false, false, true))
        PathLabeledEdit.SetSystemText(choices_.installDir);
    Show();
}

void TSetupForm::NextBitBtnClick() {
    switch (NextActionFor(AdvancedGroupBox.Visible())) {
        case NextAction::ShowOptions: ShowStep(kOptionsStep); break;
        case NextAction::ConfirmFolder: ConfirmFolder(); break;
    }
}

void TSetupForm::ShowStep(const WizardStep& step) {
    PreLicenceLabel.SetVisible(step.preLicenceVisible);
    TitleLabel.SetHeight(step.titleHeight);
    AdvancedGroupBox.SetVisible(step.optionsVisible);
}

void TSetupForm::ConfirmFolder() {
    choices_.installDir = PathLabeledEdit.Text();
    platform::AddBackslash(choices_.installDir);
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
    if (!ForceFolder(choices_.installDir)) {
        ShowLocalizedWarning(voice_, texts_.Block(kBadFolderKey, false));
        return;
    }
    choices_.proceed = true;
    Close();
}

void TSetupForm::CancelBitBtnClick() { Close(); }

}  // namespace kelo::ui
