// The simple controls of the form layer: label, memo, check box, edit, edit
// with an attached label, button with a glyph, and image.  Each is made from
// its parent, its bounds, its tab order (kNoTabStop for none) and a few
// switches; everything else is set afterwards through Control.
#pragma once

#include "platform/unique_handle.h"
#include "ui/forms/control.h"

#include <memory>

namespace kelo::ui::forms {

enum class HorizontalAlignment { Left, Center };
enum class VerticalLayout { Top, Center };

// Text drawn on the parent's background.  With autoSize the label takes the
// size of its text (one line per line of the text).
class Label : public Control {
public:
    struct Style {
        HorizontalAlignment alignment = HorizontalAlignment::Left;
        VerticalLayout layout = VerticalLayout::Top;
        bool wordWrap = false;
        bool autoSize = false;
    };
    Label(Container& parent, const Bounds& bounds, Style style);
    const Style& GetStyle() const noexcept { return style_; }
    void SetText(const std::wstring& text) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    bool IsGraphic() const override { return true; }

protected:
    void FontChanged() override;

private:
    void FitToText();
    Style style_;
};

// Multi-line text that the user can read and scroll but not change.
class Memo : public Control {
public:
    Memo(Container& parent, const Bounds& bounds, int tabOrder);
    HBRUSH ControlColor(HDC dc) override;
    bool WantsReturn() const override { return true; }
};

class CheckBox : public Control {
public:
    CheckBox(Container& parent, const Bounds& bounds, int tabOrder, bool checked);
    bool Checked() const;
    void SetChecked(bool checked);
    void Command(WORD notification) override;
    HBRUSH ControlColor(HDC dc) override;
};

class Edit : public Control {
public:
    Edit(Container& parent, const Bounds& bounds, int tabOrder);
};

// An edit with its label above it (three pixels between them) and a hint
// that shows as a tooltip.  The label is made in the same parent and
// follows the edit's enabled and visible states.
class LabeledEdit : public Edit {
public:
    LabeledEdit(Container& parent, const Bounds& bounds, int tabOrder);
    Label& EditLabel() noexcept { return label_; }
    const std::wstring& Hint() const noexcept { return hint_; }
    void SetHint(const std::wstring& hint);
    void SetLabelText(const std::wstring& text);
    void PlaceLabel();
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void DpiChanged() override { PlaceLabel(); }

private:
    Label label_;
    std::wstring hint_;
};

enum class GlyphLayout { Left, Right };

// A push button with a picture beside its caption.  The glyph bitmap holds
// `count` images side by side: normal, then disabled; a button with one
// image draws the disabled state embossed.  The colour of the glyph's
// bottom-left pixel is transparent.  The glyph is the one stored for the
// form's DPI (see LoadPictureForDpi).
class BitBtn : public Control {
public:
    BitBtn(Container& parent, const Bounds& bounds, int tabOrder);
    // Takes the bitmap resource `name` of the program; no glyph if missing.
    void LoadGlyph(const char* name, int count, GlyphLayout layout);
    bool HasGlyph() const noexcept { return static_cast<bool>(glyph_); }
    SIZE GlyphSize() const noexcept { return glyphSize_; }

    void Command(WORD notification) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    bool IsButton() const override { return true; }
    void DpiChanged() override;

private:
    void LoadGlyphForDpi();

    const char* glyphName_ = nullptr;
    platform::UniqueGdiObject glyph_;
    SIZE glyphSize_{0, 0};  // one image
    int glyphCount_ = 1;
    GlyphLayout layout_ = GlyphLayout::Left;
};

// A bitmap from the program's resources, drawn with its bottom-left pixel's
// colour transparent.  With autoSize the control takes the bitmap's size
// (the size of the picture stored for 100 %, scaled to the form's DPI).  The
// picture is the one stored for the form's DPI; above the largest stored
// one it is drawn at its own size in the middle of the control.
class Image : public Control {
public:
    Image(Container& parent, const Bounds& bounds, bool autoSize);
    void LoadBitmap(const char* name);
    bool HasPicture() const noexcept { return static_cast<bool>(bitmap_); }
    SIZE PictureSize() const noexcept { return size_; }
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    bool IsGraphic() const override { return true; }
    void DpiChanged() override;

private:
    void LoadForDpi();

    const char* name_ = nullptr;
    platform::UniqueGdiObject bitmap_;
    SIZE size_{0, 0};
    bool autoSize_;
};

}  // namespace kelo::ui::forms
