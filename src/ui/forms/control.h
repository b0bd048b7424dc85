// The base of every control of the form layer: one child window made from a
// small description (bounds, tab order, style), its texts (a Unicode window:
// any language shows whatever the system's code page), its enabled and
// visible states, its font, its hand cursor and its click event.
//
// A control belongs to a parent container for its whole life; it registers
// there when it is made and leaves when it goes.  The parent's window
// procedure hands the control the messages that Windows sends to the parent
// about it (commands, owner drawing, colours).  Fonts follow the parent's
// unless the control was given its own (SetOwnFont, SetFontCharset).
//
// A control is made from its rectangle at the design's 96 DPI; it stands
// at that rectangle scaled to its form's DPI, and goes back to it whenever
// the form's DPI changes.
#pragma once

#include "ui/forms/bounds.h"
#include "ui/forms/font_spec.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kelo::ui::forms {

class Container;
class Form;

inline constexpr int kNoTabStop = -1;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const noexcept { return handle_; }
    Container* Parent() const noexcept { return parent_; }
    Form& ParentForm();
    int Id() const noexcept { return id_; }
    // A fixed identifier instead of the one the form handed out.
    void SetId(int id);
    int TabOrder() const noexcept { return tabOrder_; }

    // Where the control stands now, in pixels of its form's DPI.
    const Bounds& GetBounds() const noexcept { return bounds_; }
    void SetBounds(const Bounds& bounds);
    void SetWidth(int width);
    void SetHeight(int height);
    // Its rectangle at 96 DPI, and setting it (the control then stands at it
    // scaled to the form's DPI).
    const Bounds& DesignBounds() const noexcept { return design_; }
    void SetDesignBounds(const Bounds& design);
    void SetDesignHeight(int height);
    // `designPixels` at the form's DPI.
    int Scaled(int designPixels);

    // The text in the system's code page, as a typed path is taken.
    std::string Text() const;
    // Every control is a Unicode window: a text of any language shows as it
    // is, whatever the system's code page.
    virtual void SetText(const std::wstring& text);
    // A text in the system's code page (a path that Windows gave).
    void SetSystemText(const std::string& text);

    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    bool Visible() const;
    virtual void SetVisible(bool visible);
    // Visible and enabled with every parent up to the form: can take focus.
    bool Reachable() const;

    FontSpec Font() const;
    bool HasOwnFont() const noexcept { return ownFont_.has_value(); }
    void SetOwnFont(const FontSpec& font);
    // The current font with character set `charset` becomes the control's own.
    void SetFontCharset(uint8_t charset);

    bool handCursor = false;
    std::function<void()> onClick;
    // Runs onClick, as a mouse click would.
    void Click();

    // Messages the parent receives about this control.
    virtual void Command(WORD notification);
    virtual bool DrawItem(const DRAWITEMSTRUCT& item);
    virtual HBRUSH ControlColor(HDC dc);
    // Enter goes to this control instead of the default button.
    virtual bool WantsReturn() const { return false; }
    virtual bool IsButton() const { return false; }
    // Drawn below the windowed controls, as a label on its parent's canvas.
    virtual bool IsGraphic() const { return false; }

    // `label` names this control for a screen reader: an edit box is
    // announced by the label just before it in the window order, so the
    // label (a sibling) goes there, above this control and nothing else.
    void NameBy(const Control& label);

    // Re-applies the font after the parent's font changed.
    virtual void ParentFontChanged();
    // The form's DPI changed: back to the design rectangle at the new DPI,
    // with the font made for it.  Then, once every control has its place,
    // DpiChanged lets a control redo what depends on the others (pictures,
    // a label placed beside another control).
    void RescaleToFormDpi();
    virtual void DpiChanged() {}

    static Control* FromHandle(HWND window);

protected:
    // Controls of Windows' own classes.
    Control(Container& parent, const Bounds& bounds, int tabOrder);
    // The form itself: no parent.
    Control() = default;

    void CreateControl(const char* className, DWORD style, DWORD exStyle = 0);
    // For the layer's own windows: registers `window` as this control's.
    void AttachHandle(HWND window);
    // Forgets the window (before the layer's own window class destroys it).
    void DetachHandle() noexcept;
    void ApplyFont();
    virtual void FontChanged() {}

    Container* parent_ = nullptr;
    HWND handle_ = nullptr;
    Bounds bounds_;
    Bounds design_;
    int tabOrder_ = kNoTabStop;
    int id_ = 0;
    std::optional<FontSpec> ownFont_;
    bool ownsHandle_ = false;
};

// Text of the control as Windows stores it, for drawing with the W functions.
std::wstring WideText(HWND window);
// A window class name of the layer (ASCII) for the W functions.
std::wstring ClassNameW(const char* className);

}  // namespace kelo::ui::forms
