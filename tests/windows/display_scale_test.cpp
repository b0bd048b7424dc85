// The wizard at display scales other than 100 %: where its controls stand,
// its fonts and pictures, its answer to WM_DPICHANGED, and whether every
// text of every shipped language module shows whole.  The form is laid out
// for a DPI directly (ApplyDpi, as WM_DPICHANGED does), so one Wine prefix
// at 96 DPI serves every scale.
#include "ui/setup_form.h"

#include "../common/box_recorder.h"
#include "../common/text_fit.h"
#include "install_test_support.h"
#include "lang/language.h"
#include "temp_folder.h"
#include "ui/forms/dpi_scale.h"
#include "ui/forms/layout.h"
#include "ui/forms/picture_scale.h"
#include "ui/module_texts.h"
#include "ui/wizard_layout.h"

#include "form_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kelo::ui {
namespace {

using forms::Bounds;
using testing::BoundsInParent;
using testing::Pump;
using forms::ScaleToDpi;

constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

const char* const kModules[] = {
    "english.lng", "russian.lng",  "belarussian.lng", "bulgarian.lng",  "ukrainian.lng",
    "serbian.lng", "czech.lng",    "polish.lng",      "french.lng",     "german.lng",
    "italian.lng", "spanish.lng",  "portugues_br.lng", "japanese.lng",  "korean.lng",
    "Simplified_Chinese.lng",
};

SIZE ClientSize(HWND window) {
    RECT r;
    ::GetClientRect(window, &r);
    return {r.right, r.bottom};
}

void Click(forms::Control& control) {
    ::SendMessageA(control.Handle(), BM_CLICK, 0, 0);
    Pump();
}

// An install folder with the shipped modules in its "language\", loaded
// with one of them chosen, as the user's "LangFile" choice would.
class ShippedModules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing::TempFolder("dpi_modules");
        const std::string language = folder_->Path() + "language\\";
        // A module that is not there would be replaced by the built-in
        // texts without a word: every copy must have been made.
        ASSERT_TRUE(::CreateDirectoryA(language.c_str(), nullptr)) << language;
        ASSERT_TRUE(::CopyFileA(testing::PayloadFile("codes.lng").c_str(), (language + "!codes.lng").c_str(), FALSE))
            << "codes.lng: " << ::GetLastError();
        for (const char* module : kModules)
            ASSERT_TRUE(::CopyFileA(testing::PayloadFile(module).c_str(), (language + module).c_str(), FALSE))
                << module << ": " << ::GetLastError();
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // The form in `module`'s language, laid out for `dpi`.
    std::unique_ptr<SetupForm> MakeForm(const std::string& module, int dpi) {
        const lang::Language builtIn(false, 1033, L"Kelo",
                                     [](const product::BilingualText&, const lang::Language&) {});
        lang::LoadedLanguage loaded =
            builtIn.Load(folder_->Path(), [module] { return std::optional<std::string>(module); }, moduleFile_);
        EXPECT_FALSE(loaded.error) << module;
        texts_.reset();
        language_ = std::make_unique<lang::Language>(std::move(loaded.language));
        texts_ = std::make_unique<LanguageTexts>(*language_);
        auto form = std::make_unique<SetupForm>(
            *texts_, WizardStart{folder_->Path(), L"2.8.6.84", language_->Charset()}, voice_);
        form->ApplyDpi(dpi);
        return form;
    }

    static testing::TempFolder* folder_;
    lang::CurrentModuleFile moduleFile_;
    std::unique_ptr<lang::Language> language_;
    std::unique_ptr<LanguageTexts> texts_;
    BoxVoice voice_{false, L"Kelo", L"Kelo", 1033};
    testing::BoxRecorder recorder_;
};

testing::TempFolder* ShippedModules::folder_ = nullptr;

TEST_F(ShippedModules, TheWizardStandsAtItsDesignScaledWithFontsAndPicturesForTheDpi) {
    const int dpis[] = {120, 144, 168, 192, 288};
    for (int dpi : dpis) {
        SCOPED_TRACE(dpi);
        std::unique_ptr<SetupForm> form = MakeForm("english.lng", dpi);
        form->Show();
        Pump();
        const forms::Layout scaled = forms::ScaleLayout(WizardDesign(), dpi);
        const std::pair<forms::Control*, WizardItem> placed[] = {
            {&form->titleLabel, kTitleItem},          {&form->brandImage, kBrandItem},
            {&form->preLicenceLabel, kPreLicenceItem}, {&form->licenceMemo, kLicenceMemoItem},
            {&form->bottomPanel, kBottomPanelItem},   {&form->cancelBitBtn, kCancelItem},
            {&form->nextBitBtn, kNextItem},           {&form->advancedGroupBox, kOptionsGroupItem},
            {&form->pathLabeledEdit, kPathItem},      {&form->pathBitBtn, kBrowseItem},
        };
        for (const auto& [control, item] : placed)
            EXPECT_EQ(BoundsInParent(control->Handle()), scaled.items[item].bounds) << scaled.items[item].name;
        // The check boxes are as wide as their captions; the rest is the layout's.
        for (const auto& [box, item] : {std::pair{&form->licenceCheckBox, kLicenceCheckItem},
                                        std::pair{&form->desktopIconCheckBox, kDesktopIconItem}}) {
            const Bounds b = BoundsInParent(box->Handle());
            const Bounds& expected = scaled.items[item].bounds;
            EXPECT_EQ(b.left, expected.left) << scaled.items[item].name;
            EXPECT_EQ(b.top, expected.top) << scaled.items[item].name;
            EXPECT_EQ(b.height, expected.height) << scaled.items[item].name;
        }
        const SIZE client = ClientSize(form->Handle());
        EXPECT_EQ(client.cx, scaled.client.width);
        EXPECT_EQ(client.cy, scaled.client.height);

        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(form->licenceMemo.Handle(), WM_GETFONT, 0, 0)),
                     sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -ScaleToDpi(13, dpi));
        EXPECT_TRUE(font.lfItalic);

        const int scale = forms::PictureScaleFor(dpi);
        EXPECT_EQ(form->brandImage.PictureSize().cx, forms::PictureLength(64, dpi, scale));
        EXPECT_EQ(form->cancelBitBtn.GlyphSize().cx, forms::PictureLength(18, dpi, scale));
        EXPECT_EQ(form->nextBitBtn.GlyphSize().cy, forms::PictureLength(16, dpi, scale));
    }
}

TEST_F(ShippedModules, MovedToAMonitorOfAnotherScaleTheWizardIsLaidOutAgainWhereWindowsSuggests) {
    std::unique_ptr<SetupForm> form = MakeForm("english.lng", 96);
    form->Show();
    Pump();
    Click(form->licenceCheckBox);
    Click(form->nextBitBtn);  // the options step: the title is taller
    ASSERT_TRUE(form->advancedGroupBox.Visible());

    RECT suggested{50, 40, 50 + 850, 40 + 500};
    ::SendMessageW(form->Handle(), kDpiChanged, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_EQ(form->Dpi(), 144);
    const SIZE client = ClientSize(form->Handle());
    EXPECT_EQ(client.cx, ScaleToDpi(553, 144));
    EXPECT_EQ(client.cy, ScaleToDpi(301, 144));
    RECT outer;
    ::GetWindowRect(form->Handle(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(BoundsInParent(form->titleLabel.Handle()).height, ScaleToDpi(58, 144));
    EXPECT_TRUE(form->advancedGroupBox.Visible());
    EXPECT_EQ(form->desktopIconCheckBox.GetBounds().width,
              form->TextWidth(forms::WideText(form->desktopIconCheckBox.Handle())) + ScaleToDpi(24, 144));
    EXPECT_EQ(testing::ClippedTexts(*form), std::vector<std::string>{});

    // Back on a monitor at 100 %, exactly as designed.
    RECT back{50, 40, 50 + 569, 40 + 340};
    ::SendMessageW(form->Handle(), kDpiChanged, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    Pump();
    EXPECT_EQ(ClientSize(form->Handle()).cx, 553);
    EXPECT_EQ(ClientSize(form->Handle()).cy, 301);
    EXPECT_EQ(BoundsInParent(form->titleLabel.Handle()), (Bounds{64, 0, 489, 58}));
    EXPECT_EQ(BoundsInParent(form->pathBitBtn.Handle()), (Bounds{496, 136, 49, 24}));
    EXPECT_EQ(form->cancelBitBtn.GlyphSize().cx, 18);
}

TEST_F(ShippedModules, NoTextIsClippedInAnyLanguageAtAnyScale) {
    // One form per module, laid out again for each DPI as a move between
    // monitors would: each step at every scale.
    const int dpis[] = {96, 120, 144, 192};
    for (const char* module : kModules) {
        std::unique_ptr<SetupForm> form = MakeForm(module, dpis[0]);
        form->Show();
        Pump();
        for (const char* step : {"the agreement", "the options"}) {
            for (int dpi : dpis) {
                form->ApplyDpi(dpi);
                Pump();
                EXPECT_EQ(testing::ClippedTexts(*form), std::vector<std::string>{})
                    << module << " at " << dpi << " DPI, " << step;
            }
            if (!form->advancedGroupBox.Visible()) {
                Click(form->licenceCheckBox);
                Click(form->nextBitBtn);
            }
        }
    }
}

}  // namespace
}  // namespace kelo::ui
