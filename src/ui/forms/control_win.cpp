/*
 * Implements the Control base on top of Win32 windows. Each control finds its object from its
 * window through a window property, which FromHandle reads when the parent routes messages. Its
 * position is kept twice: design_ at 96 DPI, and bounds_ scaled to the form's DPI, which
 * RescaleToFormDpi restores from design_. Fonts resolve up the parent chain to the form, which
 * supplies the HFONT sent with WM_SETFONT. Derived constructors call CreateControl from their
 * bodies, so the virtual IsGraphic and FontChanged reached from AttachHandle already dispatch to
 * the derived class.
 */
#include "ui/forms/control.h"

#include "platform/text_codec.h"
#include "ui/forms/container.h"
#include "ui/forms/dpi_scale.h"
#include "ui/forms/form.h"

namespace kelo::ui::forms {
namespace {

// The window property that leads from a control's window to its object.
// (GWLP_USERDATA is taken by the layer's own windows for OwnWindow.)
constexpr char kControlProperty[] = "KeloControl";

}  // namespace

std::wstring ClassNameW(const char* className) {
    std::wstring wide;
    // Each char is widened by value, which keeps the text only for ASCII names.
    for (const char* c = className; *c; ++c) wide.push_back(static_cast<wchar_t>(*c));
    return wide;
}

std::wstring WideText(HWND window) {
    // One extra character leaves room for the terminator; for "Open" the buffer holds 5 and
    // GetWindowTextW returns 4, the final size.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

Control::Control(Container& parent, const Bounds& bounds, int tabOrder)
    : parent_(&parent),
      bounds_(ScaleBounds(bounds, parent.ParentForm().Dpi())),
      design_(bounds),
      tabOrder_(tabOrder),
      id_(parent.ParentForm().NextControlId()) {
    // Registered last, after bounds and id are set, so the parent's list never holds a half-set
    // control.
    parent.AddChild(*this);
}

Control::~Control() {
    // Removing the property keeps FromHandle from returning this object after it is gone; only
    // windows made by CreateControl are destroyed here.
    if (parent_) parent_->RemoveChild(*this);
    if (handle_) {
        ::RemovePropA(handle_, kControlProperty);
        if (ownsHandle_) ::DestroyWindow(handle_);
    }
}

Form& Control::ParentForm() {
    // The root of the parent chain is the form, the only control made without a parent.
    Control* control = this;
    while (control->parent_) control = control->parent_;
    return static_cast<Form&>(*control);
}

void Control::CreateControl(const char* className, DWORD style, DWORD exStyle) {
    style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (tabOrder_ != kNoTabStop) style |= WS_TABSTOP;
    // For a child window the HMENU argument is its identifier, so WM_COMMAND carries id_.
    HWND window = ::CreateWindowExW(exStyle, ClassNameW(className).c_str(), L"", style,
                                    bounds_.left, bounds_.top,
                                    bounds_.width, bounds_.height, parent_->Handle(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                    ::GetModuleHandleA(nullptr), nullptr);
    ownsHandle_ = true;
    AttachHandle(window);
}

void Control::AttachHandle(HWND window) {
    handle_ = window;
    if (!handle_) return;
    ::SetPropA(handle_, kControlProperty, this);
    // Windowed controls made later lie above earlier ones; pictures and
    // labels lie below them all, as if painted on the parent.
    ::SetWindowPos(handle_, IsGraphic() ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplyFont();
}

void Control::NameBy(const Control& label) {
    if (!handle_ || !label.handle_) return;
    // GW_HWNDPREV is the sibling just above this control in the z-order; moving the label after it
    // places the label directly above this control, or at the top when nothing is above.
    const HWND before = ::GetWindow(handle_, GW_HWNDPREV);
    if (before == label.handle_) return;
    ::SetWindowPos(label.handle_, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::DetachHandle() noexcept {
    if (handle_) ::RemovePropA(handle_, kControlProperty);
    handle_ = nullptr;
}

Control* Control::FromHandle(HWND window) {
    return window ? static_cast<Control*>(::GetPropA(window, kControlProperty)) : nullptr;
}

void Control::SetId(int id) {
    id_ = id;
    // Updates the window's own identifier too, so notifications carry the new id.
    if (handle_) ::SetWindowLongPtrA(handle_, GWLP_ID, id);
}

void Control::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    if (!handle_) return;
    ::MoveWindow(handle_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    // A grown control repaints only its new part; its drawing depends on its
    // whole size (a centred text moves), so all of it is repainted.
    ::InvalidateRect(handle_, nullptr, TRUE);
}

void Control::SetDesignBounds(const Bounds& design) {
    design_ = design;
    // design_ is stored first, so a later RescaleToFormDpi returns to this rectangle.
    SetBounds(ScaleBounds(design, ParentForm().Dpi()));
}

void Control::SetDesignHeight(int height) {
    SetDesignBounds({design_.left, design_.top, design_.width, height});
}

int Control::Scaled(int designPixels) { return ScaleToDpi(designPixels, ParentForm().Dpi()); }

void Control::RescaleToFormDpi() {
    // Current bounds set through SetWidth or SetHeight are lost here because they never change
    // design_.
    SetBounds(ScaleBounds(design_, ParentForm().Dpi()));
    ApplyFont();
}

void Control::SetWidth(int width) { SetBounds({bounds_.left, bounds_.top, width, bounds_.height}); }
void Control::SetHeight(int height) { SetBounds({bounds_.left, bounds_.top, bounds_.width, height}); }

std::string Control::Text() const {
    // Same buffer scheme as WideText, in the system code page, so characters outside it come back
    // converted.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(handle_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetText(const std::wstring& text) { ::SetWindowTextW(handle_, text.c_str()); }

void Control::SetSystemText(const std::string& text) { SetText(platform::FromAnsi(text)); }

bool Control::Enabled() const { return ::IsWindowEnabled(handle_) != FALSE; }

void Control::SetEnabled(bool enabled) {
    ::EnableWindow(handle_, enabled ? TRUE : FALSE);
    ::InvalidateRect(handle_, nullptr, TRUE);
}

bool Control::Visible() const {
    // Reads only this window's own WS_VISIBLE style; hidden parents are checked by Reachable.
    return (::GetWindowLongPtrA(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// SW_SHOWNA shows the window without activating it.
void Control::SetVisible(bool visible) { ::ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE); }

bool Control::Reachable() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

FontSpec Control::Font() const {
    if (ownFont_) return *ownFont_;
    // Falls back up the parent chain; a parentless control without its own font gets a default
    // FontSpec.
    return parent_ ? parent_->Font() : FontSpec{};
}

void Control::SetOwnFont(const FontSpec& font) {
    ownFont_ = font;
    ApplyFont();
}

// Font() may be inherited, so the parent's current face is frozen as this control's own with the
// new charset.
void Control::SetFontCharset(uint8_t charset) { SetOwnFont(Font().WithCharset(charset)); }

void Control::ApplyFont() {
    if (!handle_) return;
    ::SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(ParentForm().FontHandle(Font())), TRUE);
    FontChanged();
}

void Control::ParentFontChanged() {
    // A control with its own font ignores its parent's changes.
    if (!ownFont_) ApplyFont();
}

void Control::Click() {
    if (onClick) onClick();
}

void Control::Command(WORD) {}
bool Control::DrawItem(const DRAWITEMSTRUCT&) { return false; }
HBRUSH Control::ControlColor(HDC) { return nullptr; }

}  // namespace kelo::ui::forms
