/*
 * Provides the base window for controls that hold other controls, plus two painted variants: a
 * raised panel and a captioned group box. A container keeps a list of its children and routes the
 * parent-side notifications Windows sends (commands, owner drawing, colours, cursor) to the child
 * whose window sent them, found through FromHandle. It paints its own face on WM_PAINT. It keeps
 * the font given by WM_SETFONT so that children and its own Paint can read it back. Font changes
 * reach children that have no font of their own.
 */
#include "ui/forms/container.h"

#include "ui/forms/form.h"
#include "ui/forms/gdi_scope.h"

#include <algorithm>

namespace kelo::ui::forms {

Container::Container(Container& parent, const Bounds& bounds, int tabOrder, const char* className)
    : Control(parent, bounds, tabOrder) {
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into this container's children, and
    // WS_CLIPCHILDREN keeps the face fill in Paint from drawing over them.
    CreateContainerWindow(className, WS_EX_CONTROLPARENT,
                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, parent.Handle());
}

Container::~Container() {
    // The handle is forgotten first, so the Control destructor that runs next finds handle_ null
    // and neither removes the property again nor destroys the window itself.
    DetachHandle();
    DestroyWindowHandle();
}

void Container::CreateContainerWindow(const char* className, DWORD exStyle, DWORD style, HWND parent) {
    RegisterWindowClass(className, nullptr);
    // If creation fails, handle_ stays null and every later Control call that checks handle_ does
    // nothing.
    if (!CreateWindowHandle(className, exStyle, style, bounds_.left, bounds_.top, bounds_.width,
                            bounds_.height, parent, id_))
        return;
    // Registers the window for FromHandle, sets its z-order and applies the inherited font, which
    // comes back here as WM_SETFONT.
    AttachHandle(Window());
}

void Container::AddChild(Control& child) { children_.push_back(&child); }

void Container::RemoveChild(Control& child) noexcept {
    // Erase-remove drops every entry for this child; a child that was never added leaves the list
    // unchanged.
    children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

void Container::FontChanged() {
    // ParentFontChanged re-applies the font only in children without their own, so SetOwnFont
    // choices survive.
    for (Control* child : children_) child->ParentFontChanged();
    ::InvalidateRect(handle_, nullptr, TRUE);
}

void Container::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // For menu and accelerator commands lParam is null, FromHandle returns null, and the
            // message goes on to the default handling.
            if (Control* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                child->Command(HIWORD(wParam));
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // A child that returns false from DrawItem leaves the message to the default handling.
            if (Control* child = FromHandle(item->hwndItem); child && child->DrawItem(*item))
                return TRUE;
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            // A null brush from ControlColor means the child keeps the system's default colours.
            if (Control* child = FromHandle(reinterpret_cast<HWND>(lParam)))
                if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam)))
                    return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_SETCURSOR:
            // wParam is the window under the cursor; only its client area gets the hand, so
            // borders keep their sizing cursors.
            if (LOWORD(lParam) == HTCLIENT) {
                Control* target = FromHandle(reinterpret_cast<HWND>(wParam));
                if (target && target->handCursor) {
                    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
                    return TRUE;
                }
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT paints the whole face
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(Window(), &ps);
            RECT client;
            ::GetClientRect(Window(), &client);
            Paint(dc, client);
            ::EndPaint(Window(), &ps);
            return 0;
        }
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            // LOWORD(lParam) is the redraw flag; ApplyFont sends TRUE.
            if (LOWORD(lParam)) ::InvalidateRect(Window(), nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_ENABLE:
            ::InvalidateRect(Window(), nullptr, TRUE);
            break;
        default:
            break;
    }
    return OwnWindow::HandleMessage(message, wParam, lParam);
}

Panel::Panel(Container& parent, const Bounds& bounds, int tabOrder)
    : Container(parent, bounds, tabOrder, "KeloPanel") {}

void Panel::Paint(HDC dc, const RECT& client) {
    Container::Paint(dc, client);
    // DrawEdge takes a writable rectangle and client is const, so a copy is drawn.
    RECT edge = client;
    ::DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
}

GroupBox::GroupBox(Container& parent, const Bounds& bounds, int tabOrder)
    : Container(parent, bounds, tabOrder, "KeloGroupBox") {}

void GroupBox::SetText(const std::wstring& text) {
    // The caption is drawn by Paint rather than by the window class, so it needs a repaint to
    // show.
    Control::SetText(text);
    ::InvalidateRect(Window(), nullptr, TRUE);
}

void GroupBox::Paint(HDC dc, const RECT& client) {
    Container::Paint(dc, client);
    const std::wstring caption = WideText(Window());
    // WM_GETFONT returns font_ as stored by WM_SETFONT.
    const SelectedObject font(dc, reinterpret_cast<HFONT>(::SendMessageA(Window(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    ::GetTextMetricsW(dc, &metrics);

    // The frame runs through the middle of the caption's line.
    RECT frame = client;
    // For example, a font 16 pixels high puts the frame's top edge at 8, so the etched line
    // crosses the caption's middle.
    frame.top = metrics.tmHeight / 2;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

    if (!caption.empty()) {
        // At 96 DPI the caption starts at 8 and its background reaches 2 pixels beyond each side,
        // so a 50-pixel caption covers 6 to 60.
        const int captionLeft = Scaled(8);
        const int margin = Scaled(2);
        SIZE size;
        ::GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &size);
        RECT back{captionLeft - margin, 0, captionLeft + size.cx + margin, metrics.tmHeight};
        ::FillRect(dc, &back, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        ::TextOutW(dc, captionLeft, 0, caption.data(), static_cast<int>(caption.size()));
    }
}

}  // namespace kelo::ui::forms
