// A top-level form: a captioned window whose client area holds controls.
//
// The form is made hidden, with a fixed client size that fits its controls
// (AutoSize) once it is shown, centred on the screen.  It owns the fonts of
// its controls, the tooltip of their hints and the dialog keys:
//   Tab / Shift+Tab  the next or previous reachable control by tab order,
//                    each container's children in their own tab order;
//   Esc              presses the cancel button;
//   Enter            presses the focused button, or goes to a control that
//                    uses Enter itself, or presses the default button.
// Close (the close box, or a handler) hides the form and, for the main form
// of a running application, ends the message loop.
//
// The form is drawn for its window's DPI: its controls stand at their
// design rectangles (at 96 DPI) scaled, its fonts keep their point size,
// and its pictures are those stored for the nearest larger scale.  When
// Windows moves it to a monitor of another scale (WM_DPICHANGED) it lays
// itself out again at the new DPI, where Windows suggests.
#pragma once

#include "platform/unique_handle.h"
#include "ui/forms/container.h"

#include <functional>
#include <map>
#include <utility>
#include <string>

namespace kelo::ui::forms {

class BitBtn;

struct FormStyle {
    const char* className;  // the window class, found by FindWindowA
    bool stayOnTop = false;
    bool sizeableBorder = true;
    bool autoSize = true;
    Bounds designBounds;  // outer size at design time; the client follows the controls
};

class Form : public Container {
public:
    explicit Form(const FormStyle& style);
    ~Form() override;

    void SetCaption(const std::wstring& caption) { SetText(caption); }
    void SetFormFont(const FontSpec& font);
    void SetIcon(const char* resourceName);

    // A control that keeps to the bottom of the client area at its full
    // width, wherever the fitted size puts it.
    void AlignToBottom(Control& control) { bottomAligned_ = &control; }

    BitBtn* defaultButton = nullptr;
    BitBtn* cancelButton = nullptr;

    // Focus goes to this control whenever the form becomes active.
    void SetActiveControl(Control& control);
    Control* ActiveControl() const noexcept { return active_; }

    std::function<void()> onShow;
    // Runs after the controls went back to their design rectangles at a new
    // DPI, before the form fits its size to them again: the place to redo
    // what the form's owner sized by its texts.
    std::function<void()> onDpiChanged;

    // The DPI the form is drawn for.
    int Dpi() const noexcept { return dpi_; }
    // Lays the form out for `dpi` (what WM_DPICHANGED does); a form already
    // shown keeps its position, or goes to `topLeft`.
    void ApplyDpi(int dpi);
    void ApplyDpi(int dpi, const POINT* topLeft);

    void Show();
    void Hide();
    void Close();
    bool Closed() const noexcept { return closed_; }

    // The size of the client area that fits the controls.
    SIZE FittedClientSize() const;
    // The width of `text` in the form's font, as the form's canvas measures it.
    int TextWidth(const std::wstring& text);

    // The font of that description at the form's DPI.
    HFONT FontHandle(const FontSpec& font);
    int NextControlId() noexcept { return nextId_++; }
    void AddHint(Control& control, const std::wstring& hint);
    // Repaints the buttons: the default button's frame follows the focus.
    void ButtonFocusChanged();
    // The button that has the focus, if one has.
    BitBtn* FocusedButton() const;

    // The dialog keys of the message loop; true when the message was used.
    bool TakeKey(const MSG& msg);
    // Moves the focus along the tab order; false when nothing can take it.
    bool FocusNext(bool backward);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Sizes the window to fit the controls; centred on the screen, or at
    // `topLeft` when given.
    void FitToControls(const POINT* topLeft);
    SIZE OuterSize() const;
    void LoadIcons();
    void PressDefault(BitBtn* button);

    FormStyle style_;
    int dpi_ = 96;
    std::map<std::pair<FontSpec, int>, platform::UniqueGdiObject> fonts_;  // by description and DPI
    const char* iconName_ = nullptr;
    platform::UniqueIcon bigIcon_;
    platform::UniqueIcon smallIcon_;
    HWND tooltip_ = nullptr;
    Control* active_ = nullptr;
    Control* bottomAligned_ = nullptr;
    SIZE clientSize_{0, 0};
    SIZE outerSize_{0, 0};
    bool closed_ = false;
    bool shownOnce_ = false;
    int nextId_ = 100;
};

}  // namespace kelo::ui::forms
