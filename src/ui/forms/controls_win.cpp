/*
 * Builds the simple controls on standard Windows classes. The label, image and glyph button are
 * owner-drawn and paint in DrawItem when their parent forwards WM_DRAWITEM. The memo and check box
 * set their colours through ControlColor, and check boxes and buttons turn BN_CLICKED into Click.
 * The button's glyph and the image's picture are loaded for the form's DPI and reloaded from their
 * stored resource name in DpiChanged.
 */
#include "ui/forms/controls.h"

#include "ui/forms/container.h"
#include "ui/forms/form.h"
#include "ui/forms/gdi_scope.h"
#include "ui/forms/glyph_drawing.h"

#include <algorithm>
#include <utility>

namespace kelo::ui::forms {
namespace {

// Reads back the HFONT that ApplyFont set with WM_SETFONT.
HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)); }

// Text in the shadow colour with a highlight below right: the classic look
// of a disabled caption.
void DrawEmbossedText(HDC dc, int x, int y, const std::wstring& text) {
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::TextOutW(dc, x + 1, y + 1, text.data(), static_cast<int>(text.size()));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    ::TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
}

}  // namespace

// ---- Label

Label::Label(Container& parent, const Bounds& bounds, Style style)
    : Control(parent, bounds, kNoTabStop), style_(style) {
    // SS_OWNERDRAW makes the parent receive WM_DRAWITEM for the label, which reaches DrawItem
    // below.
    CreateControl("STATIC", SS_OWNERDRAW);
}

void Label::SetText(const std::wstring& text) {
    Control::SetText(text);
    // Fits before repainting so the new text is drawn at its new size.
    if (style_.autoSize) FitToText();
    ::InvalidateRect(handle_, nullptr, TRUE);
}

// Runs after ApplyFont changes the font, since text measured in the old font no longer fits.
void Label::FontChanged() {
    if (style_.autoSize) FitToText();
    ::InvalidateRect(handle_, nullptr, TRUE);
}

// Measuring from a 0×0 rectangle without DT_WORDBREAK widens it to the longest line and adds the
// height of every line; a line measuring 34×13 sets width 34 and height 13.
void Label::FitToText() {
    RECT r{0, 0, 0, 0};
    {
        // The DC scope closes before SetBounds moves the window.
        const WindowDc dc(handle_);
        const SelectedObject font(dc.get(), FontOf(handle_));
        std::wstring text = WideText(handle_);
        // DT_NOPREFIX in both measuring and drawing keeps an ampersand as a visible character, so
        // the sizes agree.
        if (text.empty()) text = L" ";  // an empty label keeps one line's height
        ::DrawTextW(dc.get(), text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
    }
    SetBounds({bounds_.left, bounds_.top, static_cast<int>(r.right), static_cast<int>(r.bottom)});
}

bool Label::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    const SelectedObject font(dc, FontOf(handle_));
    const std::wstring text = WideText(handle_);

    UINT flags = DT_NOPREFIX;
    if (style_.wordWrap) flags |= DT_WORDBREAK;
    if (style_.alignment == HorizontalAlignment::Center) flags |= DT_CENTER;
    if (style_.layout == VerticalLayout::Center) {
        RECT measured = area;
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
        const int textHeight = measured.bottom - measured.top;
        // For a 40-pixel-high area and 16-pixel text, the top moves down by 12.
        area.top += ((area.bottom - area.top) - textHeight) / 2;
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area, flags);
    // True tells the container the item was drawn, so it returns TRUE for WM_DRAWITEM.
    return true;
}

// ---- Memo

Memo::Memo(Container& parent, const Bounds& bounds, int tabOrder)
    : Control(parent, bounds, tabOrder) {
    // ES_WANTRETURN: Enter stays in the memo (it does nothing in read-only
    // text) instead of pressing the default button.
    CreateControl("EDIT", ES_MULTILINE | ES_READONLY | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                  WS_EX_CLIENTEDGE);
}

// The container calls this for each of the three colour messages it forwards.
HBRUSH Memo::ControlColor(HDC dc) {
    // Read-only text keeps the window colour, as an ordinary memo has it.
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

// ---- CheckBox

CheckBox::CheckBox(Container& parent, const Bounds& bounds, int tabOrder, bool checked)
    : Control(parent, bounds, tabOrder) {
    // BS_AUTOCHECKBOX toggles the check before BN_CLICKED arrives, so onClick sees the new state.
    CreateControl("BUTTON", BS_AUTOCHECKBOX);
    // BM_SETCHECK sends no BN_CLICKED, so the initial state does not run onClick.
    SetChecked(checked);
}

bool CheckBox::Checked() const { return ::SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    ::SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(WORD notification) {
    if (notification == BN_CLICKED) Click();
}

// Only the text background is set; the text colour stays the system default.
HBRUSH CheckBox::ControlColor(HDC dc) {
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// ---- Edit, LabeledEdit

Edit::Edit(Container& parent, const Bounds& bounds, int tabOrder)
    : Control(parent, bounds, tabOrder) {
    CreateControl("EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

LabeledEdit::LabeledEdit(Container& parent, const Bounds& bounds, int tabOrder)
    : Edit(parent, bounds, tabOrder), label_(parent, {bounds.left, bounds.top, 0, 0}, {.autoSize = true}) {
    // Called before PlaceLabel, because AttachHandle put the graphic label at the bottom of the
    // z-order.
    NameBy(label_);
    PlaceLabel();
}

void LabeledEdit::PlaceLabel() {
    constexpr int kLabelSpacing = 3;
    const Bounds& own = bounds_;
    const Bounds& size = label_.GetBounds();
    // For an edit at top 40 and a 13-pixel label, at 96 DPI the label goes to top 24; the spacing
    // is scaled but the label's height is already in form pixels.
    label_.SetBounds({own.left, own.top - size.height - Scaled(kLabelSpacing), size.width, size.height});
}

void LabeledEdit::SetLabelText(const std::wstring& text) {
    label_.SetText(text);
    PlaceLabel();
}

void LabeledEdit::SetHint(const std::wstring& hint) {
    hint_ = hint;
    // The form shows this text as the edit's tooltip.
    ParentForm().AddHint(*this, hint_);
}

void LabeledEdit::SetEnabled(bool enabled) {
    Edit::SetEnabled(enabled);
    label_.SetEnabled(enabled);
}

void LabeledEdit::SetVisible(bool visible) {
    Edit::SetVisible(visible);
    label_.SetVisible(visible);
}

// ---- BitBtn

BitBtn::BitBtn(Container& parent, const Bounds& bounds, int tabOrder)
    : Control(parent, bounds, tabOrder) {
    // BS_NOTIFY makes the button send BN_SETFOCUS and BN_KILLFOCUS, which Command passes on to the
    // form.
    CreateControl("BUTTON", BS_OWNERDRAW | BS_NOTIFY);
}

void BitBtn::LoadGlyph(const char* name, int count, GlyphLayout layout) {
    glyphName_ = name;
    // A count of zero or less is treated as one image.
    glyphCount_ = count > 0 ? count : 1;
    layout_ = layout;
    LoadGlyphForDpi();
}

void BitBtn::LoadGlyphForDpi() {
    LoadedPicture picture = LoadPictureForDpi(glyphName_, glyphCount_, ParentForm().Dpi());
    glyph_ = std::move(picture.bitmap);
    // With no bitmap the size is zero, so DrawItem lays out the caption alone.
    glyphSize_ = glyph_ ? picture.image : SIZE{0, 0};
    ::InvalidateRect(handle_, nullptr, TRUE);
}

void BitBtn::DpiChanged() {
    // Only a button given a glyph reloads it for the new DPI.
    if (glyphName_) LoadGlyphForDpi();
}

void BitBtn::Command(WORD notification) {
    // A disabled button does not act, even when a program sends it a click.
    if (notification == BN_CLICKED && Enabled()) Click();
    else if (notification == BN_SETFOCUS || notification == BN_KILLFOCUS) ParentForm().ButtonFocusChanged();
}

bool BitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    const bool disabled = item.itemState & ODS_DISABLED;

    ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
    // The button that Enter would press wears a dark frame.
    if (focused || (ParentForm().defaultButton == this && !ParentForm().FocusedButton())) {
        ::FrameRect(dc, &face, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&face, -1, -1);
    }
    ::DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const SelectedObject font(dc, FontOf(handle_));
    const std::wstring caption = WideText(handle_);
    SIZE text{0, 0};
    if (!caption.empty())
        ::GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &text);
    const int spacing = Scaled(4);
    const int glyphWidth = glyph_ ? glyphSize_.cx : 0;
    const int gap = (glyphWidth && text.cx) ? spacing : 0;
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    const int offset = pushed ? 1 : 0;
    // A 100-pixel face with a 16-pixel glyph, a 4-pixel gap and 40-pixel text gives x = 20: a left
    // glyph at 20 and text at 40, both one pixel further right and down while pushed.
    int x = (width - (glyphWidth + gap + text.cx)) / 2 + offset;
    const int glyphX = layout_ == GlyphLayout::Left ? x : x + text.cx + gap;
    const int textX = layout_ == GlyphLayout::Left ? x + glyphWidth + gap : x;

    if (glyph_) {
        auto bitmap = static_cast<HBITMAP>(glyph_.get());
        const int glyphY = (height - glyphSize_.cy) / 2 + offset;
        // The transparent colour comes from the bottom-left pixel of the first image.
        const COLORREF transparent = BottomLeftColor(bitmap, 0, glyphSize_.cy);
        if (!disabled)
            DrawTransparent(dc, glyphX, glyphY, bitmap, 0, glyphSize_.cx, glyphSize_.cy, transparent);
        else if (glyphCount_ >= 2)
            DrawTransparent(dc, glyphX, glyphY, bitmap, glyphSize_.cx, glyphSize_.cx, glyphSize_.cy,
                            transparent);
        else
            DrawEmbossed(dc, glyphX, glyphY, bitmap, 0, glyphSize_.cx, glyphSize_.cy, transparent);
    }
    if (!caption.empty()) {
        const int textY = (height - text.cy) / 2 + offset;
        ::SetBkMode(dc, TRANSPARENT);
        if (disabled) {
            DrawEmbossedText(dc, textX, textY, caption);
        } else {
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            ::TextOutW(dc, textX, textY, caption.data(), static_cast<int>(caption.size()));
        }
    }
    // ODS_NOFOCUSRECT hides the focus rectangle while keyboard cues are off; it is drawn 4 design
    // pixels inside the face.
    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        ::InflateRect(&focus, -Scaled(4), -Scaled(4));
        ::DrawFocusRect(dc, &focus);
    }
    return true;
}

// ---- Image

Image::Image(Container& parent, const Bounds& bounds, bool autoSize)
    : Control(parent, bounds, kNoTabStop), autoSize_(autoSize) {
    CreateControl("STATIC", SS_OWNERDRAW);
}

void Image::LoadBitmap(const char* name) {
    name_ = name;
    if (autoSize_) {
        // The design size is the 100 % picture's.
        platform::UniqueGdiObject design(::LoadImageA(::GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
        BITMAP info;
        if (design && ::GetObjectA(design.get(), sizeof info, &info))
            SetDesignBounds({design_.left, design_.top, info.bmWidth, info.bmHeight});
    }
    // Runs with or without autoSize, after the design size is set, so the picture matches the
    // form's DPI.
    LoadForDpi();
}

void Image::LoadForDpi() {
    LoadedPicture picture = LoadPictureForDpi(name_, 1, ParentForm().Dpi());
    bitmap_ = std::move(picture.bitmap);
    size_ = bitmap_ ? picture.image : SIZE{0, 0};
    ::InvalidateRect(handle_, nullptr, TRUE);
}

void Image::DpiChanged() {
    if (name_) LoadForDpi();
}

bool Image::DrawItem(const DRAWITEMSTRUCT& item) {
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!bitmap_) return true;
    auto bitmap = static_cast<HBITMAP>(bitmap_.get());
    // The picture is centred, but clamped at the top-left when it is bigger: a 48-pixel picture in
    // a 32-pixel control gives -8, which becomes 0.
    const int x = std::max(0, static_cast<int>((item.rcItem.right - item.rcItem.left - size_.cx) / 2));
    const int y = std::max(0, static_cast<int>((item.rcItem.bottom - item.rcItem.top - size_.cy) / 2));
    DrawTransparent(item.hDC, x, y, bitmap, 0, size_.cx, size_.cy, BottomLeftColor(bitmap, 0, size_.cy));
    return true;
}

}  // namespace kelo::ui::forms
