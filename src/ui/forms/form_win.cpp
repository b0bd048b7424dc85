#include "ui/forms/form.h"

#include "platform/display_dpi.h"
#include "ui/forms/application.h"
#include "ui/forms/common_controls.h"
#include "ui/forms/controls.h"
#include "ui/forms/dpi_scale.h"
#include "ui/forms/gdi_scope.h"

#include <commctrl.h>

#include <algorithm>

namespace kelo::ui::forms {
namespace {

// Sent when the window moved to a monitor of another DPI (Windows 8.1 and
// later); wParam holds the new DPI, lParam the rectangle Windows suggests.
constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED

// Every control of `container` and of the containers within it, parents
// before their children.
template <typename Visit>
void ForEachControl(const Container& container, Visit visit) {
    for (Control* child : container.Children()) {
        visit(*child);
        if (auto* inner = dynamic_cast<Container*>(child)) ForEachControl(*inner, visit);
    }
}

DWORD FormStyleBits(const FormStyle& style) {
    // The close box only: a system menu, no minimise or maximise box.
    DWORD bits = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (style.sizeableBorder) bits |= WS_THICKFRAME;
    return bits;
}

DWORD FormExStyleBits(const FormStyle& style) {
    return WS_EX_CONTROLPARENT | (style.stayOnTop ? WS_EX_TOPMOST : 0);
}

// The children of `container` that can take the focus, in tab order, each
// container's own children in their place.
void CollectTabStops(const Container& container, std::vector<Control*>& out) {
    std::vector<Control*> children;
    for (Control* child : container.Children())
        if (child->TabOrder() != kNoTabStop) children.push_back(child);
    std::stable_sort(children.begin(), children.end(),
                     [](Control* a, Control* b) { return a->TabOrder() < b->TabOrder(); });
    for (Control* child : children) {
        if (!child->Visible() || !child->Enabled()) continue;
        if (auto* inner = dynamic_cast<Container*>(child)) CollectTabStops(*inner, out);
        else out.push_back(child);
    }
}

void CollectButtons(const Container& container, std::vector<BitBtn*>& out) {
    for (Control* child : container.Children()) {
        if (auto* button = dynamic_cast<BitBtn*>(child)) out.push_back(button);
        else if (auto* inner = dynamic_cast<Container*>(child)) CollectButtons(*inner, out);
    }
}

}  // namespace

Form::Form(const FormStyle& style) : style_(style) {
    bounds_ = style.designBounds;
    CreateContainerWindow(style.className, FormExStyleBits(style), FormStyleBits(style), nullptr);
    // The monitor the window was made on; the controls made next take it.
    dpi_ = platform::WindowDpi(Handle());
}

Form::~Form() {
    DetachHandle();
    DestroyWindowHandle();
}

void Form::SetFormFont(const FontSpec& font) { SetOwnFont(font); }

void Form::SetIcon(const char* resourceName) {
    iconName_ = resourceName;
    LoadIcons();
}

// The icon file holds several sizes; Windows picks the one nearest to the
// size asked for, which follows the DPI.
void Form::LoadIcons() {
    if (!iconName_) return;
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    auto load = [&](int width, int height) {
        return static_cast<HICON>(::LoadImageA(instance, iconName_, IMAGE_ICON,
                                               platform::SystemMetricForDpi(width, dpi_),
                                               platform::SystemMetricForDpi(height, dpi_), 0));
    };
    platform::UniqueIcon newBig(load(SM_CXICON, SM_CYICON));
    platform::UniqueIcon newSmall(load(SM_CXSMICON, SM_CYSMICON));
    // The window lets go of the old icons before they are destroyed.
    ::SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newBig.get()));
    ::SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall.get()));
    bigIcon_ = std::move(newBig);
    smallIcon_ = std::move(newSmall);
}

void Form::ApplyDpi(int dpi) { ApplyDpi(dpi, nullptr); }

void Form::ApplyDpi(int dpi, const POINT* topLeft) {
    if (dpi < 1) return;
    dpi_ = dpi;
    ApplyFont();
    ForEachControl(*this, [](Control& control) { control.RescaleToFormDpi(); });
    ForEachControl(*this, [](Control& control) { control.DpiChanged(); });
    // The fonts made for the old DPI are no longer selected into any control.
    std::erase_if(fonts_, [dpi](const auto& entry) { return entry.first.second != dpi; });
    LoadIcons();
    if (onDpiChanged) onDpiChanged();
    if (shownOnce_ && style_.autoSize) {
        RECT window;
        ::GetWindowRect(Handle(), &window);
        const POINT here{window.left, window.top};
        FitToControls(topLeft ? topLeft : &here);
    } else if (topLeft) {
        ::SetWindowPos(Handle(), nullptr, topLeft->x, topLeft->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Form::SetActiveControl(Control& control) {
    active_ = &control;
    if (::GetActiveWindow() == Handle() && control.Reachable()) ::SetFocus(control.Handle());
}

SIZE Form::FittedClientSize() const {
    SIZE size{0, 0};
    for (const Control* child : Children()) {
        size.cx = std::max<LONG>(size.cx, child->GetBounds().Right());
        size.cy = std::max<LONG>(size.cy, child->GetBounds().Bottom());
    }
    return size;
}

SIZE Form::OuterSize() const {
    const SIZE frame = platform::FrameSizeForDpi(FormStyleBits(style_), FormExStyleBits(style_), dpi_);
    return {clientSize_.cx + frame.cx, clientSize_.cy + frame.cy};
}

void Form::FitToControls(const POINT* topLeft) {
    clientSize_ = FittedClientSize();
    outerSize_ = OuterSize();
    const int left = topLeft ? topLeft->x : (::GetSystemMetrics(SM_CXSCREEN) - outerSize_.cx) / 2;
    const int top = topLeft ? topLeft->y : (::GetSystemMetrics(SM_CYSCREEN) - outerSize_.cy) / 2;
    ::SetWindowPos(Handle(), nullptr, left, top, outerSize_.cx, outerSize_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame that Windows draws differs from the one the DPI
    // functions describe (a system without them, or a DPI the window is not
    // drawn at yet), the client area is made right by the difference.
    RECT client;
    ::GetClientRect(Handle(), &client);
    if (client.right != clientSize_.cx || client.bottom != clientSize_.cy) {
        outerSize_.cx += clientSize_.cx - client.right;
        outerSize_.cy += clientSize_.cy - client.bottom;
        ::SetWindowPos(Handle(), nullptr, left, top, outerSize_.cx, outerSize_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bounds_ = {left, top, outerSize_.cx, outerSize_.cy};
    if (bottomAligned_) {
        const int h = bottomAligned_->GetBounds().height;
        bottomAligned_->SetBounds({0, clientSize_.cy - h, clientSize_.cx, h});
    }
}

void Form::Show() {
    if (style_.autoSize && !shownOnce_) FitToControls(nullptr);
    shownOnce_ = true;
    ::ShowWindow(Handle(), SW_SHOW);
    ::UpdateWindow(Handle());
    if (onShow) onShow();
}

void Form::Hide() {
    if (Control* focused = FromHandle(::GetFocus()); focused && ::IsChild(Handle(), focused->Handle()))
        active_ = focused;
    ::ShowWindow(Handle(), SW_HIDE);
}

void Form::Close() {
    if (closed_) return;
    closed_ = true;
    Hide();
    if (Application().IsMainForm(*this)) Application().Terminate();
}

int Form::TextWidth(const std::wstring& text) {
    const WindowDc dc(Handle());
    const SelectedObject font(dc.get(), FontHandle(Font()));
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

HFONT Form::FontHandle(const FontSpec& font) {
    const std::pair<FontSpec, int> key{font, dpi_};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        HFONT made = ::CreateFontA(FontHeightForDpi(font.height, dpi_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                   font.italic ? TRUE : FALSE, FALSE, FALSE, font.charset,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
        found = fonts_.emplace(key, platform::UniqueGdiObject(made)).first;
    }
    return static_cast<HFONT>(found->second.get());
}

void Form::AddHint(Control& control, const std::wstring& hint) {
    if (!tooltip_) tooltip_ = CreateTooltipWindow(Handle());
    if (!tooltip_) return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the library
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    ::SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<wchar_t*>(hint.c_str());  // copied by the tooltip
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

BitBtn* Form::FocusedButton() const {
    auto* focused = dynamic_cast<BitBtn*>(FromHandle(::GetFocus()));
    return focused && ::IsChild(Handle(), focused->Handle()) ? focused : nullptr;
}

void Form::ButtonFocusChanged() {
    std::vector<BitBtn*> buttons;
    CollectButtons(*this, buttons);
    for (BitBtn* button : buttons) ::InvalidateRect(button->Handle(), nullptr, FALSE);
}

bool Form::FocusNext(bool backward) {
    std::vector<Control*> stops;
    CollectTabStops(*this, stops);
    if (stops.empty()) return false;
    const auto current = std::find(stops.begin(), stops.end(), FromHandle(::GetFocus()));
    std::size_t index;
    if (current == stops.end()) {
        index = backward ? stops.size() - 1 : 0;
    } else {
        const std::size_t at = static_cast<std::size_t>(current - stops.begin());
        index = backward ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    Control* next = stops[index];
    ::SetFocus(next->Handle());
    // As in a dialog, an edit that gets the focus by the keyboard selects its text.
    if (dynamic_cast<Edit*>(next)) ::SendMessageA(next->Handle(), EM_SETSEL, 0, -1);
    return true;
}

void Form::PressDefault(BitBtn* button) {
    if (button && button->Reachable()) button->Click();
}

bool Form::TakeKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.hwnd != Handle() && !::IsChild(Handle(), msg.hwnd)) return false;
    switch (msg.wParam) {
        case VK_TAB:
            if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
            FocusNext(::GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_ESCAPE:
            if (!cancelButton) return false;
            PressDefault(cancelButton);
            return true;
        case VK_RETURN: {
            Control* focused = FromHandle(::GetFocus());
            if (focused && focused->IsButton()) {
                focused->Click();
                return true;
            }
            if (focused && focused->WantsReturn()) return false;
            if (!defaultButton) return false;
            PressDefault(defaultButton);
            return true;
        }
        default:
            return false;
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            Close();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                if (active_ && active_->Reachable()) {
                    ::SetFocus(active_->Handle());
                    return 0;
                }
            } else if (Control* focused = FromHandle(::GetFocus());
                       focused && ::IsChild(Handle(), focused->Handle())) {
                active_ = focused;
            }
            break;
        case WM_GETMINMAXINFO:
            // The form fits its controls: the border cannot change its size.
            if (outerSize_.cx > 0) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                info->ptMinTrackSize = {outerSize_.cx, outerSize_.cy};
                info->ptMaxTrackSize = info->ptMinTrackSize;
                return 0;
            }
            break;
        case kDpiChangedMessage: {
            // Laid out again for the new monitor, at the place Windows
            // suggests; the size is the one that fits the controls, which is
            // the suggested one give or take the rounding.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const POINT topLeft = suggested ? POINT{suggested->left, suggested->top} : POINT{0, 0};
            ApplyDpi(HIWORD(wParam), suggested ? &topLeft : nullptr);
            return 0;
        }
        case WM_NEXTDLGCTL:
            // A multi-line edit asks for the next control when it sees Tab.
            FocusNext(wParam != 0);
            return 0;
        default:
            break;
    }
    return Container::HandleMessage(message, wParam, lParam);
}

}  // namespace kelo::ui::forms
