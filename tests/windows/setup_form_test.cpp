/*
 * Tests the setup wizard form against real windows: its layout at 96 DPI, fonts, texts taken from
 * a language table, names for screen readers, the two steps (agreement, then options), the folder
 * rules and destination check run on Next, keyboard handling and the folder browser. Most tests
 * build a SetupForm from a TableTexts, a WizardStart and a BoxVoice, drive it with BM_CLICK
 * messages each followed by Pump, and then read the window state back through Win32 calls. A
 * BoxRecorder captures message boxes instead of showing them. RunWithKeys runs the application's
 * real message loop and posts a close so that every run ends. The second fixture writes language
 * modules to disk, so texts and character set pass through the loader as they do in the installer.
 */
#include "ui/setup_form.h"

#include "platform/text_codec.h"

#include "../common/table_texts.h"
#include "dialog_presser.h"
#include "lang/language.h"
#include "platform/unique_handle.h"
#include "product/product.h"
#include "ui/forms/application.h"
#include "ui/message_boxes.h"
#include "ui/module_texts.h"

#include "../common/box_recorder.h"

#include "form_test_support.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelo::ui {
namespace {

using forms::Bounds;
using testing::BoundsInParent;
using testing::Pump;
using testing::TableTexts;

// Each key maps to the lines of its block. The form fills "%1"/"%2" itself: the title becomes
// "Preparation for Kelo 2.8.6d.84 setup (the sound studio 2.8.6d.84)", so %1 is the program name
// plus the version and %2 is progdescr0 with its own %1 set to the version. The second line of
// prelicence is the label above the agreement.
TableTexts EnglishModule() {
    TableTexts t;
    t.entries = {
        {"progname", {"Kelo"}},
        {"progdescr0", {"the sound studio %1"}},
        {"prelicence", {"Preparation for %1 setup (%2)", "Kelo End-User Licence Agreement:"}},
        {"licencetext", {"1. Terms one.", "2. Terms two."}},
        {"postlicence", {"I confirm that the Licence is read fully and all its conditions are accepted."}},
        {"installoptions", {"Installation Options"}},
        {"kelofolder", {"Setup destination folder:"}},
        {"pathdemand", {"The folder path must contain the word Kelo.", "Please choose another folder."}},
        {"badfolder", {"Can't create folder with such a name!"}},
        {"pathtoolong", {"Too long for the files:", "%1", "At most %2 characters."}},
        {"diskspace", {"Not enough free space on %1.", "Needed: %2, free: %3."}},
        {"openfolder", {"Others may change %2, above %1.", "Choose %3."}},
        {"nopermissions", {"No permissions for %1.", "Choose %2."}},
        {"desktopshortcut", {"create a shortcut to the program on my Desktop"}},
        {"runafterinstall", {"run the program after installation"}},
        {"cancel", {"Cancel"}},
        {"next", {"Next"}},
    };
    return t;
}

// WM_GETFONT returns the font the control was given. GetObjectA copies that font's LOGFONT into
// the zero-initialised struct, so face name, height, weight and character set can be compared
// field by field.
LOGFONTA FontOf(HWND window) {
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// What the window shows, read through the W function as a reader of any
// language would.
std::wstring TextOf(HWND window) {
    // 512 characters covers every caption used here. GetWindowTextW cuts longer text and always
    // ends it with a NUL, so the returned string stops at the window's text.
    wchar_t text[512] = L"";
    ::GetWindowTextW(window, text, 512);
    return text;
}

// Only the control's own WS_VISIBLE bit is read, not IsWindowVisible. A control inside the hidden
// options group therefore still counts as shown, which is what
// StartsOnTheAgreementWithOnlyCancelUsable expects of PathLabeledEdit while AdvancedGroupBox is
// hidden.
bool OwnVisible(HWND window) { return (::GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// GetTempPathA returns the folder with a trailing backslash, so the name is appended directly. A
// name ending in "\\" yields a folder path in the form the form itself uses.
std::string TempPath(const std::string& name) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    return temp + name;
}

// Each test gets fresh copies of the texts, start values, voice and recorder, so a test may edit
// them before it builds its form.
class SetupFormTest : public ::testing::Test {
protected:
    // The default install folder is created so the form starts on a folder that exists. A failure
    // because it already exists is ignored.
    void SetUp() override {
        ::CreateDirectoryA(start.installDir.c_str(), nullptr);
    }

    // Shows the form as the message loop would, without running the loop.
    void Show(SetupForm& form) {
        form.Show();
        // Show only queues painting and activation. Pump handles them so that focus, visibility
        // and foreground state are settled before the test reads them.
        Pump();
    }
    void Click(forms::Control& control) {
        ::SendMessageA(control.Handle(), BM_CLICK, 0, 0);
        // BM_CLICK runs the click handler synchronously. Pump then handles anything that handler
        // posted, such as the switch to the options step.
        Pump();
    }
    // Accepts the agreement, moves on, and confirms `typed` on the options step.
    void ConfirmOnOptions(SetupForm& form, const std::string& typed) {
        // The order matters: Next stays disabled until the agreement box is checked. The first
        // Next moves to the options step, and the second confirms the typed folder, which runs the
        // folder rules.
        Show(form);
        Click(form.licenceCheckBox);
        Click(form.nextBitBtn);
        form.pathLabeledEdit.SetSystemText(typed);
        Click(form.nextBitBtn);
    }

    // A copy per test, so TheOptionsGroupCoversAWideAgreementBox and
    // MissingTextsLeaveEmptyControls can change entries without touching other tests.
    TableTexts texts = EnglishModule();
    // The install folder, the version shown in the title, and the character set used for every
    // font.
    WizardStart start{TempPath("KeloFormTest\\"), L"2.8.6d.84", 255};
    // An English module's name and language; the choices start out false, so
    // the form must write both options itself.
    BoxVoice voice{false, L"Kelo", L"Kelo", 1033};
    // Records every box shown while the fixture lives. `boxes` refers to its calls, so clearing
    // `boxes` clears the recorder.
    testing::BoxRecorder recorder;
    std::vector<BoxCall>& boxes = recorder.calls;
};

// Bounds are left, top, width and height in the parent's client coordinates. For example, the
// bottom panel at top 260 with height 41 ends at 301, the client height checked below, and
// NextBitBtn at 432 with width 113 ends at 545, eight pixels in from the 553-pixel client edge.
TEST_F(SetupFormTest, ControlsSitAtTheirPlacesAt96Dpi) {
    SetupForm form(texts, start, voice);
    Show(form);
    const HWND formWindow = form.Handle();
    const HWND group = form.advancedGroupBox.Handle();
    const HWND panel = form.bottomPanel.Handle();
    struct Case {
        const char* name;
        HWND window;
        HWND parent;
        Bounds bounds;
    };
    // The path edit and its button have the group as parent and the two buttons have the panel as
    // parent, so their tops of 136 and 8 are measured inside those containers, not inside the
    // form.
    const Case cases[] = {
        {"TitleLabel", form.titleLabel.Handle(), formWindow, {64, 0, 489, 17}},
        {"BrandImage", form.brandImage.Handle(), formWindow, {0, 0, 64, 64}},
        {"PreLicenceLabel", form.preLicenceLabel.Handle(), formWindow, {64, 24, 489, 41}},
        {"LicenceMemo", form.licenceMemo.Handle(), formWindow, {8, 64, 537, 148}},
        {"BottomPanel", panel, formWindow, {0, 260, 553, 41}},
        {"CancelBitBtn", form.cancelBitBtn.Handle(), panel, {8, 8, 113, 25}},
        {"NextBitBtn", form.nextBitBtn.Handle(), panel, {432, 8, 113, 25}},
        {"AdvancedGroupBox", group, formWindow, {0, 64, 553, 201}},
        {"PathLabeledEdit", form.pathLabeledEdit.Handle(), group, {8, 136, 481, 24}},
        {"PathBitBtn", form.pathBitBtn.Handle(), group, {496, 136, 49, 24}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(::GetParent(c.window), c.parent) << c.name;
        const Bounds b = BoundsInParent(c.window);
        EXPECT_EQ(b, c.bounds) << c.name << ": " << b.left << "," << b.top << " " << b.width << "x" << b.height;
    }

    RECT client;
    ::GetClientRect(formWindow, &client);
    EXPECT_EQ(client.right, 553);
    EXPECT_EQ(client.bottom, 301);

    // The edit's label stands three pixels above it, at its left edge.
    const Bounds label = BoundsInParent(form.pathLabeledEdit.EditLabel().Handle());
    EXPECT_EQ(::GetParent(form.pathLabeledEdit.EditLabel().Handle()), group);
    EXPECT_EQ(label.left, 8);
    // The label's bottom edge sits at 133, three pixels above the edit's top of 136.
    EXPECT_EQ(label.Bottom(), 136 - 3);
    EXPECT_GT(label.height, 10);
}

// Not shown: only creation is needed, because the sizes are computed when the form is built.
TEST_F(SetupFormTest, CheckBoxesAreTheirCaptionsWidthPlus24) {
    SetupForm form(texts, start, voice);
    HDC dc = ::GetDC(nullptr);
    // The same font the form uses (Arial, height -13, with character set 255 as in the fixture's
    // start values), selected into a screen DC so the caption is measured as the control would
    // draw it.
    HFONT arial = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 255, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = ::SelectObject(dc, arial);
    struct Case {
        forms::CheckBox& box;
        int top;
        HWND parent;
    };
    // The agreement box lies on the form at top 232. The two option boxes lie inside the group at
    // tops 32 and 64, each at left 8.
    for (const Case& c : {Case{form.licenceCheckBox, 232, form.Handle()},
                          Case{form.desktopIconCheckBox, 32, form.advancedGroupBox.Handle()},
                          Case{form.runCheckBox, 64, form.advancedGroupBox.Handle()}}) {
        const std::wstring caption = TextOf(c.box.Handle());
        SIZE size;
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        const Bounds b = BoundsInParent(c.box.Handle());
        // The width is the caption's text extent plus 24 pixels. A caption 300 pixels wide, for
        // example, gives a box 324 pixels wide.
        EXPECT_EQ(b.width, size.cx + 24) << c.top;
        EXPECT_EQ(b.left, 8) << c.top;
        EXPECT_EQ(b.top, c.top) << c.top;
        EXPECT_EQ(b.height, 17) << c.top;
        EXPECT_EQ(::GetParent(c.box.Handle()), c.parent) << c.top;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(arial);
    ::ReleaseDC(nullptr, dc);
}

// A caption wider than the design must not show beside the options group.
TEST_F(SetupFormTest, TheOptionsGroupCoversAWideAgreementBox) {
    // 120 wide 'W' characters in Arial 13 plus the 24-pixel margin run past the 553-pixel design
    // width, which the ASSERT_GT below confirms before the coverage checks run.
    texts.entries["postlicence"] = {std::string(120, 'W')};
    SetupForm form(texts, start, voice);
    Show(form);
    const Bounds box = BoundsInParent(form.licenceCheckBox.Handle());
    const Bounds group = BoundsInParent(form.advancedGroupBox.Handle());
    ASSERT_GT(box.Right(), 553);  // wider than the designed client area
    // The group must reach at least as far right, start no lower and end no higher than the
    // agreement box. Its area then encloses the box, so none of the box shows beside it.
    EXPECT_GE(group.Right(), box.Right());
    EXPECT_LE(group.top, box.top);
    EXPECT_GE(group.Bottom(), box.Bottom());
}

TEST_F(SetupFormTest, FontsAreArial13WithTheModulesCharacterSet) {
    // Changed before construction, because the fonts are made when the form is built.
    start.charset = 204;
    SetupForm form(texts, start, voice);
    struct Case {
        const char* name;
        HWND window;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"form", form.Handle(), false, false},
        {"TitleLabel", form.titleLabel.Handle(), true, false},
        {"PreLicenceLabel", form.preLicenceLabel.Handle(), false, false},
        {"LicenceMemo", form.licenceMemo.Handle(), false, true},
        {"LicenceCheckBox", form.licenceCheckBox.Handle(), false, false},
        {"AdvancedGroupBox", form.advancedGroupBox.Handle(), false, false},
        {"PathLabeledEdit label", form.pathLabeledEdit.EditLabel().Handle(), false, false},
        {"PathLabeledEdit", form.pathLabeledEdit.Handle(), false, false},
        {"DesktopIconCheckBox", form.desktopIconCheckBox.Handle(), false, false},
        {"RunCheckBox", form.runCheckBox.Handle(), false, false},
        {"CancelBitBtn", form.cancelBitBtn.Handle(), false, false},
        {"NextBitBtn", form.nextBitBtn.Handle(), false, false},
    };
    for (const auto& c : cases) {
        const LOGFONTA f = FontOf(c.window);
        EXPECT_STREQ(f.lfFaceName, "Arial") << c.name;
        EXPECT_EQ(f.lfHeight, -13) << c.name;
        // Bold is read as a weight of FW_BOLD or more, not as an exact weight.
        EXPECT_EQ(f.lfWeight >= FW_BOLD, c.bold) << c.name;
        EXPECT_EQ(f.lfItalic != 0, c.italic) << c.name;
        EXPECT_EQ(f.lfCharSet, 204) << c.name;
    }
}

TEST_F(SetupFormTest, OnlyTheLowByteOfTheCharacterSetCounts) {
    // 1036 is 4 × 256 + 12, so taking the low byte leaves 12, the value expected on both controls
    // below.
    start.charset = 1036;  // as a module may write it by mistake
    SetupForm form(texts, start, voice);
    EXPECT_EQ(FontOf(form.licenceMemo.Handle()).lfCharSet, 12);
    EXPECT_EQ(FontOf(form.nextBitBtn.Handle()).lfCharSet, 12);
}

TEST_F(SetupFormTest, AnAlwaysOnTopFormWithOnlyTheCloseBox) {
    SetupForm form(texts, start, voice);
    Show(form);
    char className[32] = "";
    ::GetClassNameA(form.Handle(), className, sizeof className);
    // The window class name is checked as it stands.
    EXPECT_STREQ(className, "TSetupForm");
    const LONG_PTR style = ::GetWindowLongPtrA(form.Handle(), GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_THICKFRAME);
    // Both the minimize and the maximize box must be absent, so the AND with their union must be
    // zero.
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_NE(::SendMessageA(form.Handle(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::GetForegroundWindow(), form.Handle());

    // centred on the screen
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    // Integer halving of both the window's edges and the screen size may differ by one pixel,
    // hence the tolerance of 1.
    EXPECT_NEAR((r.left + r.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    // the pictures are there
    EXPECT_TRUE(form.brandImage.HasPicture());
    // The glyph sizes on the two buttons differ: Cancel's is 18 × 18 and Next's is 16 wide.
    EXPECT_EQ(form.cancelBitBtn.GlyphSize().cx, 18);
    EXPECT_EQ(form.cancelBitBtn.GlyphSize().cy, 18);
    EXPECT_EQ(form.nextBitBtn.GlyphSize().cx, 16);
}

TEST_F(SetupFormTest, TextsComeFromTheLanguageModule) {
    SetupForm form(texts, start, voice);
    EXPECT_EQ(TextOf(form.Handle()), L"Kelo");
    // The application title is set from the same program name as the form caption.
    EXPECT_EQ(forms::Application().Title(), L"Kelo");
    EXPECT_EQ(TextOf(form.titleLabel.Handle()),
              L"Preparation for Kelo 2.8.6d.84 setup (the sound studio 2.8.6d.84)");
    EXPECT_EQ(TextOf(form.preLicenceLabel.Handle()), L"Kelo End-User Licence Agreement:");
    // The lines of a multi-line block are joined with CR LF, both in the memo and in the path
    // edit's hint below.
    EXPECT_EQ(TextOf(form.licenceMemo.Handle()), L"1. Terms one.\r\n2. Terms two.");
    EXPECT_EQ(TextOf(form.licenceCheckBox.Handle()), texts.Text("postlicence"));
    EXPECT_EQ(TextOf(form.advancedGroupBox.Handle()), L"Installation Options");
    EXPECT_EQ(TextOf(form.pathLabeledEdit.EditLabel().Handle()), L"Setup destination folder:");
    EXPECT_EQ(form.pathLabeledEdit.Hint(),
              L"The folder path must contain the word Kelo.\r\nPlease choose another folder.");
    // The path edit shows the ANSI install folder converted to UTF-16.
    EXPECT_EQ(TextOf(form.pathLabeledEdit.Handle()), platform::FromAnsi(start.installDir));
    EXPECT_EQ(TextOf(form.desktopIconCheckBox.Handle()), L"create a shortcut to the program on my Desktop");
    EXPECT_EQ(TextOf(form.runCheckBox.Handle()), L"run the program after installation");
    EXPECT_EQ(TextOf(form.cancelBitBtn.Handle()), L"Cancel");
    EXPECT_EQ(TextOf(form.nextBitBtn.Handle()), L"Next");
    EXPECT_EQ(TextOf(form.pathBitBtn.Handle()), L"...");
}

// The name a screen reader announces for a control, as the system's
// accessibility layer (oleacc) gives it; "(none)" when it gives none.
std::wstring AccessibleName(HWND window) {
    // Each failure returns a different marker string, so a failed expectation shows which step
    // failed rather than an empty name.
    platform::ComPtr<IAccessible> accessible;
    if (FAILED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), accessible.put_void())))
        return L"(no accessible object)";
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // S_FALSE, which means no name, and any error both give "(none)". Only S_OK with a string
    // counts as a name.
    if (accessible->get_accName(self, &name) != S_OK || !name) return L"(none)";
    // The caller owns the returned BSTR: it is copied using its own length and then freed.
    std::wstring text(name, ::SysStringLen(name));
    ::SysFreeString(name);
    return text;
}

// Every control that a user reaches is announced by a name: a check box or
// button by its caption, the options by their group's, and the two edit
// boxes, whose own text is their content, by the label above each.
TEST_F(SetupFormTest, EveryControlIsNamedForAScreenReader) {
    // Held for the whole test so the oleacc calls below run inside an initialised COM apartment.
    platform::ComApartment com;
    SetupForm form(texts, start, voice);
    Show(form);
    struct Case {
        const char* name;
        const forms::Control& control;
        std::wstring accessible;
    };
    const Case cases[] = {
        {"LicenceMemo", form.licenceMemo, L"Kelo End-User Licence Agreement:"},
        {"LicenceCheckBox", form.licenceCheckBox, texts.Text("postlicence")},
        {"PathLabeledEdit", form.pathLabeledEdit, L"Setup destination folder:"},
        {"PathBitBtn", form.pathBitBtn, L"..."},
        {"DesktopIconCheckBox", form.desktopIconCheckBox, L"create a shortcut to the program on my Desktop"},
        {"RunCheckBox", form.runCheckBox, L"run the program after installation"},
        {"AdvancedGroupBox", form.advancedGroupBox, L"Installation Options"},
        {"CancelBitBtn", form.cancelBitBtn, L"Cancel"},
        {"NextBitBtn", form.nextBitBtn, L"Next"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccessibleName(c.control.Handle()), c.accessible) << c.name;
    // Still so on the options step, and at another scale.
    Click(form.licenceCheckBox);
    Click(form.nextBitBtn);
    // Rescaling to 144 DPI rebuilds the sizes. The checks below confirm that the names still hold
    // afterwards.
    form.ApplyDpi(144);
    Pump();
    EXPECT_EQ(AccessibleName(form.pathLabeledEdit.Handle()), L"Setup destination folder:");
    EXPECT_EQ(AccessibleName(form.licenceMemo.Handle()), L"Kelo End-User Licence Agreement:");
}

TEST_F(SetupFormTest, MissingTextsLeaveEmptyControls) {
    // Removing a key leaves the control's text empty. The button's width of 113 does not depend on
    // its caption.
    texts.entries.erase("next");
    texts.entries.erase("licencetext");
    SetupForm form(texts, start, voice);
    EXPECT_EQ(TextOf(form.nextBitBtn.Handle()), L"");
    EXPECT_EQ(TextOf(form.licenceMemo.Handle()), L"");
    EXPECT_EQ(BoundsInParent(form.nextBitBtn.Handle()).width, 113);
}

TEST_F(SetupFormTest, StartsOnTheAgreementWithOnlyCancelUsable) {
    SetupForm form(texts, start, voice);
    Show(form);
    // Before any click, proceed is false and both options are preselected.
    const WizardChoices& choices = form.Choices();
    EXPECT_FALSE(choices.proceed);
    EXPECT_TRUE(choices.createDesktopShortcut);
    EXPECT_TRUE(choices.runProgramAfterInstall);

    struct Case {
        const char* name;
        forms::Control& control;
        bool visible;
        bool enabled;
    };
    // The option controls keep their own WS_VISIBLE bit and are hidden only through their group,
    // which starts hidden. All of them start disabled together with Next.
    const Case cases[] = {
        {"PreLicenceLabel", form.preLicenceLabel, true, true},
        {"LicenceMemo", form.licenceMemo, true, true},
        {"LicenceCheckBox", form.licenceCheckBox, true, true},
        {"CancelBitBtn", form.cancelBitBtn, true, true},
        {"NextBitBtn", form.nextBitBtn, true, false},
        {"AdvancedGroupBox", form.advancedGroupBox, false, false},
        {"PathLabeledEdit", form.pathLabeledEdit, true, false},
        {"PathBitBtn", form.pathBitBtn, true, false},
        {"DesktopIconCheckBox", form.desktopIconCheckBox, true, false},
        {"RunCheckBox", form.runCheckBox, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnVisible(c.control.Handle()), c.visible) << c.name;
        EXPECT_EQ(::IsWindowEnabled(c.control.Handle()) != FALSE, c.enabled) << c.name;
    }
    EXPECT_FALSE(form.licenceCheckBox.Checked());
    EXPECT_TRUE(form.desktopIconCheckBox.Checked());
    EXPECT_TRUE(form.runCheckBox.Checked());
    EXPECT_EQ(::GetFocus(), form.licenceMemo.Handle());
    // On the agreement step Cancel is both the default and the cancel button, so Enter and Esc
    // both press it.
    EXPECT_EQ(form.defaultButton, &form.cancelBitBtn);
    EXPECT_EQ(form.cancelButton, &form.cancelBitBtn);
}

TEST_F(SetupFormTest, NextFollowsTheAgreementBoxOnBothSteps) {
    SetupForm form(texts, start, voice);
    Show(form);
    const std::string installDir = form.Choices().installDir;
    forms::Control* options[] = {&form.advancedGroupBox, &form.pathLabeledEdit, &form.pathBitBtn,
                                  &form.desktopIconCheckBox, &form.runCheckBox, &form.nextBitBtn};

    // Checking the agreement enables the whole options set and Next, and unchecking disables all
    // of them again.
    Click(form.licenceCheckBox);
    for (auto* c : options) EXPECT_TRUE(::IsWindowEnabled(c->Handle()));
    Click(form.licenceCheckBox);
    for (auto* c : options) EXPECT_FALSE(::IsWindowEnabled(c->Handle()));
    // BM_CLICK on a disabled button reaches no handler, so the form stays on the agreement.
    Click(form.nextBitBtn);  // disabled: nothing happens
    EXPECT_FALSE(OwnVisible(form.advancedGroupBox.Handle()));

    Click(form.licenceCheckBox);
    Click(form.nextBitBtn);
    // the options step: the title takes the label's room, the group shows
    EXPECT_TRUE(OwnVisible(form.advancedGroupBox.Handle()));
    EXPECT_FALSE(OwnVisible(form.preLicenceLabel.Handle()));
    // On the options step the title's height grows from 17 to 58, taking the room the pre-licence
    // label had.
    EXPECT_EQ(BoundsInParent(form.titleLabel.Handle()), (Bounds{64, 0, 489, 58}));
    EXPECT_EQ(form.Choices().installDir, installDir);
    EXPECT_FALSE(form.Choices().proceed);
    EXPECT_FALSE(form.Closed());
    EXPECT_TRUE(boxes.empty());

    // The agreement box stays enabled on the options step. Unchecking it disables Next and the
    // group without returning to the first step.
    Click(form.licenceCheckBox);  // still reachable from the keyboard on this step
    EXPECT_FALSE(::IsWindowEnabled(form.nextBitBtn.Handle()));
    EXPECT_FALSE(::IsWindowEnabled(form.advancedGroupBox.Handle()));
}

TEST_F(SetupFormTest, TheOptionBoxesWriteTheirSettings) {
    // Each click writes its choice at once, with no Next needed. The fixture's voice starts its
    // choices as false, so any true value here comes from the form.
    SetupForm form(texts, start, voice);
    Show(form);
    Click(form.licenceCheckBox);
    Click(form.desktopIconCheckBox);
    EXPECT_FALSE(form.Choices().createDesktopShortcut);
    EXPECT_TRUE(form.Choices().runProgramAfterInstall);
    Click(form.runCheckBox);
    EXPECT_FALSE(form.Choices().runProgramAfterInstall);
    Click(form.desktopIconCheckBox);
    EXPECT_TRUE(form.Choices().createDesktopShortcut);
}

// A drive letter that names no drive here.
std::string MissingDrive() {
    // Scans from Y down to E, skipping the low letters, and returns the first root with no drive
    // behind it. If every letter is used it returns "" and the test stops at its ASSERT.
    for (char letter = 'Y'; letter > 'D'; --letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (::GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return root;
    }
    return "";
}

TEST_F(SetupFormTest, TheFolderRulesOnNext) {
    const std::string missingDrive = MissingDrive();
    ASSERT_FALSE(missingDrive.empty());
    struct Case {
        std::string typed;
        const char* warningKey;  // nullptr: accepted
    };
    // Removed deepest first, because RemoveDirectoryA only removes empty folders. The accepted
    // case then has to create "still" together with both missing parents.
    const std::string made = TempPath("KeloFormMade\\deeper\\still");
    ::RemoveDirectoryA(made.c_str());
    ::RemoveDirectoryA(TempPath("KeloFormMade\\deeper").c_str());
    ::RemoveDirectoryA(TempPath("KeloFormMade").c_str());
    const Case cases[] = {
        {"C:\\Program Files\\Music", "pathdemand"},
        {missingDrive + "Kelo", "badfolder"},
        {"Kelo", "badfolder"},                      // relative
        {TempPath("Kelo\x01name"), "badfolder"},  // a name Windows refuses
        {made, nullptr},                            // made with its missing parents
        {TempPath("KeloFormTest"), nullptr},        // exists already
    };
    for (const auto& c : cases) {
        boxes.clear();
        // A fresh form per case, and boxes cleared before it, so each case sees exactly its own
        // warning.
        SetupForm form(texts, start, voice);
        ConfirmOnOptions(form, c.typed);
        // Whatever the verdict, the typed folder is stored with a trailing backslash appended.
        EXPECT_EQ(form.Choices().installDir, c.typed + "\\") << c.typed;
        if (c.warningKey) {
            ASSERT_EQ(boxes.size(), 1u) << c.typed;
            // The warning text is the module's block for that key, and a refused folder keeps the
            // form open on the options step with proceed false.
            EXPECT_EQ(boxes[0].text, texts.Block(c.warningKey, false)) << c.typed;
            EXPECT_EQ(boxes[0].caption, L"Kelo");
            EXPECT_EQ(boxes[0].flags, 0x42030u);
            EXPECT_TRUE(boxes[0].withLanguage);
            EXPECT_EQ(boxes[0].language, 1033);
            EXPECT_FALSE(form.Choices().proceed) << c.typed;
            EXPECT_FALSE(form.Closed()) << c.typed;
            EXPECT_TRUE(OwnVisible(form.advancedGroupBox.Handle())) << c.typed;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.typed;
            EXPECT_TRUE(form.Choices().proceed) << c.typed;
            EXPECT_TRUE(form.Closed()) << c.typed;
            // An accepted folder exists on disk as a directory by the time the form closes.
            const DWORD attributes = ::GetFileAttributesA(c.typed.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
        }
    }
}

// The destination is checked only once the folder rules accept it, and a
// refusal leaves it unmade, with the module's message, on the options step.
TEST_F(SetupFormTest, ARefusedDestinationIsNeitherMadeNorTaken) {
    // Removed first, so that `made` below reflects only what the form created.
    const std::string typed = TempPath("KeloFormRefused");
    ::RemoveDirectoryA(typed.c_str());
    using Verdict = DestinationCheck::Verdict;
    struct Case {
        std::string typed;
        DestinationCheck check;
        std::wstring text;  // empty: accepted
        bool asked;
    };
    const std::wstring folderText = platform::FromAnsi(typed);
    // Worked sizes: 30 << 20 bytes is shown as "30.0 MB" and 2 << 20 bytes as "2.00 MB". For
    // OpenToUsers, %1 is the typed folder, %2 the open folder above it, and %3 the suggested
    // folder without its trailing backslash.
    const Case cases[] = {
        {typed, {Verdict::PathTooLong, 226},
         L"Too long for the files:\r\n" + folderText + L"\r\nAt most 226 characters.", true},
        {typed, {Verdict::TooLittleSpace, 0, "K:\\", 30 << 20, 2 << 20},
         L"Not enough free space on K:\\.\r\nNeeded: 30.0 MB, free: 2.00 MB.", true},
        {typed, {Verdict::OpenToUsers, 0, "", 0, 0, "C:\\Apps\\", "C:\\Program Files\\Kelo\\"},
         L"Others may change C:\\Apps\\, above " + folderText + L".\r\nChoose C:\\Program Files\\Kelo.", true},
        {typed, {Verdict::NoPermissions, 0, "", 0, 0, "", "C:\\Program Files\\Kelo\\"},
         L"No permissions for " + folderText + L".\r\nChoose C:\\Program Files\\Kelo.", true},
        {"C:\\Program Files\\Music", {Verdict::PathTooLong, 226}, texts.Block("pathdemand", false), false},
        {typed, {Verdict::Fits}, L"", true},
    };
    for (const Case& c : cases) {
        boxes.clear();
        std::vector<std::string> asked;
        // The lambda holds the current case and `asked` by reference. It records each folder the
        // form asks about, which always ends with the appended backslash.
        start.checkDestination = [&](const std::string& folder) {
            asked.push_back(folder);
            return c.check;
        };
        SetupForm form(texts, start, voice);
        ConfirmOnOptions(form, c.typed);
        EXPECT_EQ(asked, c.asked ? std::vector<std::string>{c.typed + "\\"} : std::vector<std::string>{})
            << c.typed;
        const bool made = ::GetFileAttributesA(c.typed.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(form.Choices().proceed);
            EXPECT_TRUE(made);
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.typed;
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].flags, 0x42030u);
            EXPECT_FALSE(form.Choices().proceed);
            EXPECT_FALSE(form.Closed());
            EXPECT_TRUE(OwnVisible(form.advancedGroupBox.Handle()));
            EXPECT_FALSE(made) << "nothing is written for a refused folder";
        }
    }
    ::RemoveDirectoryA(typed.c_str());
}

// Runs the form in the application's loop with `keys` posted to controls
// first; counts the presses of Cancel.
struct KeyRun {
    // How many times Cancel's handler ran, and whether the options group was shown after the loop
    // ended.
    int cancels = 0;
    bool optionsShown = false;
};

KeyRun RunWithKeys(SetupForm& form, forms::Control& focus,
                   const std::vector<std::pair<forms::Control*, WPARAM>>& keys) {
    KeyRun run;
    // The existing handler is copied before it is replaced, so each press is counted and Cancel
    // still closes the form.
    auto cancel = form.cancelBitBtn.onClick;
    form.cancelBitBtn.onClick = [&] {
        ++run.cancels;
        cancel();
    };
    // Focus is set before the keys are posted, because which control has focus decides what Enter
    // does.
    form.SetActiveControl(focus);
    // A null control sends the key to the form itself. Messages are handled in posting order, so
    // every key is processed before the close below.
    for (const auto& [control, key] : keys)
        ::PostMessageA(control ? control->Handle() : form.Handle(), WM_KEYDOWN, key, 0);
    // the close box ends every run that the keys did not end
    ::PostMessageA(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Returns once the form closes, whether a key or the posted close closed it.
    forms::Application().Run(form);
    // Read after the loop, so it records which step the form ended on.
    run.optionsShown = OwnVisible(form.advancedGroupBox.Handle());
    return run;
}

TEST_F(SetupFormTest, EscAndEnterPressCancelUnlessTheFocusUsesEnter) {
    bool proceeded = false;  // by any of the forms below
    {
        SetupForm form(texts, start, voice);
        // Esc is routed to the cancel button even while the memo has focus.
        KeyRun run = RunWithKeys(form, form.licenceMemo, {{&form.licenceMemo, VK_ESCAPE}});
        EXPECT_EQ(run.cancels, 1) << "Esc in the agreement";
        EXPECT_TRUE(form.Closed());
        proceeded = proceeded || form.Choices().proceed;
    }
    {
        SetupForm form(texts, start, voice);
        KeyRun run = RunWithKeys(form, form.licenceMemo, {{&form.licenceMemo, VK_RETURN}});
        EXPECT_EQ(run.cancels, 0) << "Enter in the agreement text stays there";
        EXPECT_TRUE(form.Closed()) << "closed by the close box";
        proceeded = proceeded || form.Choices().proceed;
    }
    {
        SetupForm form(texts, start, voice);
        KeyRun run = RunWithKeys(form, form.licenceCheckBox, {{&form.licenceCheckBox, VK_RETURN}});
        EXPECT_EQ(run.cancels, 1) << "Enter on a check box";
        proceeded = proceeded || form.Choices().proceed;
    }
    {
        SetupForm form(texts, start, voice);
        form.Show();
        Click(form.licenceCheckBox);
        // Enter on the focused Next presses Next, which moves to the options step. It does not
        // confirm anything, so proceed stays false.
        KeyRun run = RunWithKeys(form, form.nextBitBtn, {{&form.nextBitBtn, VK_RETURN}});
        EXPECT_EQ(run.cancels, 0) << "Enter on a focused button presses that button";
        EXPECT_TRUE(run.optionsShown);
        proceeded = proceeded || form.Choices().proceed;
    }
    {
        SetupForm form(texts, start, voice);
        form.Show();
        Click(form.licenceCheckBox);
        Click(form.nextBitBtn);
        KeyRun run = RunWithKeys(form, form.pathLabeledEdit,
                                 {{&form.pathLabeledEdit, VK_RETURN}});
        // Enter in the path edit falls to the default button, which is Cancel, so the typed folder
        // is not confirmed.
        EXPECT_EQ(run.cancels, 1) << "Enter in the path field";
        proceeded = proceeded || form.Choices().proceed;
    }
    // None of the five runs may proceed, and none may show a warning box.
    EXPECT_FALSE(proceeded);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupFormTest, TheCloseBoxClosesWithoutProceeding) {
    // The close box is tried on both steps, and closing never proceeds.
    for (bool optionsStep : {false, true}) {
        SetupForm form(texts, start, voice);
        form.Show();
        if (optionsStep) {
            Click(form.licenceCheckBox);
            Click(form.nextBitBtn);
        }
        KeyRun run = RunWithKeys(form, form.licenceMemo, {});
        EXPECT_TRUE(form.Closed());
        EXPECT_EQ(run.cancels, 0);
        EXPECT_FALSE(form.Choices().proceed);
        EXPECT_FALSE(::IsWindowVisible(form.Handle()));
    }
}

TEST_F(SetupFormTest, TabFollowsTheTabOrderThroughPanelAndGroup) {
    SetupForm form(texts, start, voice);
    Show(form);
    // Starts from the memo and records nine focus positions. The agreement step has three
    // reachable controls, so the sequence repeats memo, licence, cancel three times.
    auto order = [&] {
        std::vector<HWND> seen;
        ::SetFocus(form.licenceMemo.Handle());
        for (int i = 0; i < 9; ++i) {
            seen.push_back(::GetFocus());
            form.FocusNext(false);
        }
        return seen;
    };
    const HWND memo = form.licenceMemo.Handle(), licence = form.licenceCheckBox.Handle(),
               cancel = form.cancelBitBtn.Handle();
    EXPECT_EQ(order(), (std::vector<HWND>{memo, licence, cancel, memo, licence, cancel, memo, licence, cancel}));

    Click(form.licenceCheckBox);
    Click(form.nextBitBtn);
    // On the options step eight controls are reachable, moving through the panel's Next and then
    // the group in its tab order. The ninth step wraps around to the memo.
    EXPECT_EQ(order(), (std::vector<HWND>{memo, licence, cancel, form.nextBitBtn.Handle(),
                                          form.desktopIconCheckBox.Handle(), form.runCheckBox.Handle(),
                                          form.pathLabeledEdit.Handle(), form.pathBitBtn.Handle(), memo}));
    ::SetFocus(memo);
    // Backwards from the memo wraps to the last control in the order, the browse button.
    form.FocusNext(true);
    EXPECT_EQ(::GetFocus(), form.pathBitBtn.Handle());
}

TEST_F(SetupFormTest, TheBrowserReplacesThePathOnlyWhenConfirmed) {
    const std::string chosen = TempPath("KeloFormTest");
    // The browser starts from this folder, whatever text is in the edit.
    start.installDir = chosen + "\\";  // where the browser starts, whatever is typed
    SetupForm form(texts, start, voice);
    Show(form);
    Click(form.licenceCheckBox);
    Click(form.nextBitBtn);

    form.pathLabeledEdit.SetSystemText("typed");
    bool formHidden = false;
    {
        // While the dialog is up the callback records whether the form is hidden. The presser then
        // cancels it, and the typed text must survive.
        testing::DialogPresser cancel(IDCANCEL, [&](HWND) { formHidden = !::IsWindowVisible(form.Handle()); });
        form.PathBitBtnClick();
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_TRUE(formHidden) << "the topmost form would cover the browser";
    EXPECT_TRUE(::IsWindowVisible(form.Handle()));
    EXPECT_EQ(form.pathLabeledEdit.Text(), "typed");

    {
        // The predicate makes OK count only when the tree's selection is the start folder, so the
        // confirmed choice is known.
        testing::DialogPresser ok(IDOK, {}, [](HWND dialog) {
            return testing::SelectedTreeText(dialog) == "KeloFormTest";
        });
        form.PathBitBtnClick();
    }
    // The chosen folder replaces both the edit text and installDir without a trailing backslash.
    // Choosing a folder does not proceed.
    EXPECT_EQ(form.Choices().installDir, chosen);
    EXPECT_EQ(form.pathLabeledEdit.Text(), chosen);
    EXPECT_FALSE(form.Choices().proceed);
}


// The form as the installer makes it: texts, character set and warnings from
// the module that language loading chose, read from the files on disk.
class SetupFormWithModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time apart on disk.
        installDir_ = TempPath("kelo_form_modules_" + std::to_string(::GetCurrentProcessId()) + "\\");
        ::CreateDirectoryA(installDir_.c_str(), nullptr);
        ::CreateDirectoryA((installDir_ + "language\\").c_str(), nullptr);
    }
    void TearDown() override {
        // The loader's module file is released before the files are deleted. The files go first,
        // then the language folder, then the install folder, because RemoveDirectoryA needs each
        // folder empty.
        moduleFile.Release();
        for (const char* name : {"russian.lng", "english.lng"})
            ::DeleteFileA((installDir_ + "language\\" + name).c_str());
        ::RemoveDirectoryA((installDir_ + "language").c_str());
        ::RemoveDirectoryA(installDir_.c_str());
    }
    void WriteModule(const char* name, const std::string& text) {
        const std::string path = installDir_ + "language\\" + name;
        // CREATE_ALWAYS replaces a previous file. The bytes are written unconverted, and the
        // handle closes when `file` leaves scope, before the loader reads the file.
        platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // Loads the modules as the setup does for a Russian user who has chosen
    // no module.
    bool Load() {
        // The lambda reports that no module was chosen, so the loader picks one by the built-in
        // language. The loaded language is kept for the rest of the test, and success means the
        // load reported no error.
        lang::LoadedLanguage loaded = builtIn.Load(
            installDir_, []() -> std::optional<std::string> { return std::nullopt; }, moduleFile);
        language.emplace(std::move(loaded.language));
        return !loaded.error;
    }

    std::string installDir_;
    testing::BoxRecorder recorder;
    std::vector<BoxCall>& boxes = recorder.calls;
    // The language of a Russian user, its errors told as the setup tells them.
    const lang::Language builtIn{true, 1049, product::kDisplayNameRuWide, ShowLanguageError};
    lang::CurrentModuleFile moduleFile;
    std::optional<lang::Language> language;  // once loaded
};

TEST_F(SetupFormWithModulesTest, TextsCharsetAndWarningsComeFromTheChosenModule) {
    WriteModule("english.lng",
                "[LangVer]\r\n2860\r\n\r\n[LangName]\r\nEnglish\r\n\r\n[LangCode]\r\n1033\r\n\r\n"
                "[LangCharSet]\r\n255\r\n\r\n[ProgName]\r\nKelo\r\n\r\n[Next]\r\nNext\r\n\r\n");
    // "Кело", "Подготовка к установке %1", "Далее", "Путь должен содержать слово Kelo"
    WriteModule("russian.lng",
                "[LangVer]\r\n2860\r\n\r\n[LangName]\r\n\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n\r\n"
                "[LangCode]\r\n1049\r\n\r\n[LangCharSet]\r\n204\r\n\r\n"
                "[ProgName]\r\n\xCA\xE5\xEB\xEE\r\n\r\n"
                "[ProgDescr0]\r\n\xF0\xE5\xE4\xE0\xEA\xF2\xEE\xF0 %1\r\n\r\n"
                "[PreLicence]\r\n\xCF\xEE\xE4\xE3\xEE\xF2\xEE\xE2\xEA\xE0 %1\r\n\xD1\xEE\xE3\xEB\xE0\xF8\xE5\xED\xE8\xE5:\r\n\r\n"
                "[Next]\r\n\xC4\xE0\xEB\xE5\xE5\r\n\r\n"
                "[PathDemand]\r\n\xCF\xF3\xF2\xFC Kelo\r\n\r\n");
    // Both modules exist. The Russian one must be chosen, as shown by its character set of 204.
    ASSERT_TRUE(Load());
    ASSERT_EQ(language->Charset(), 204);

    LanguageTexts texts(*language);
    // The form takes its character set from the loaded module, not from a value fixed in the test.
    SetupForm form(texts, {installDir_, L"2.8.6d.84", language->Charset()}, VoiceOf(*language));
    // Decoded as Windows-1251 whatever the system's code page.
    EXPECT_EQ(TextOf(form.Handle()), L"Кело");
    EXPECT_EQ(TextOf(form.titleLabel.Handle()), L"Подготовка Кело 2.8.6d.84");
    EXPECT_EQ(TextOf(form.preLicenceLabel.Handle()), L"Соглашение:");
    EXPECT_EQ(TextOf(form.nextBitBtn.Handle()), L"Далее");
    // A key that neither module holds leaves the control empty instead of falling back to another
    // module.
    EXPECT_EQ(TextOf(form.cancelBitBtn.Handle()), L"");  // in neither module
    EXPECT_EQ(FontOf(form.licenceMemo.Handle()).lfCharSet, 204);
    EXPECT_EQ(FontOf(form.cancelBitBtn.Handle()).lfCharSet, 204);

    form.Show();
    Pump();
    ::SendMessageA(form.licenceCheckBox.Handle(), BM_CLICK, 0, 0);
    ::SendMessageA(form.nextBitBtn.Handle(), BM_CLICK, 0, 0);
    // "C:\\Music" lacks the word Kelo, so Next shows the module's PathDemand block, captioned with
    // the module's program name and tied to its language code.
    form.pathLabeledEdit.SetSystemText("C:\\Music");
    ::SendMessageA(form.nextBitBtn.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Путь Kelo");
    EXPECT_EQ(boxes[0].caption, L"Кело");
    EXPECT_EQ(boxes[0].language, 1049);
    EXPECT_FALSE(form.Choices().proceed);
}

}  // namespace
}  // namespace kelo::ui
