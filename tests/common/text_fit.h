// Whether every text of a form shows whole: each visible control's text
// measured with the control's own font against its rectangle, and each
// control inside its parent.  Used by the Windows-side tests and by the
// probe that the display-scale scenario runs, in the process that owns the
// form (a font handle means nothing in another process).
//
//   labels        the text, wrapped where the label wraps, within the label;
//   check boxes   the caption beside the box, one line high, within it;
//   buttons       glyph, gap and caption side by side inside the frame;
//   group boxes   the caption within the frame's top edge;
//   edits, memos  they scroll: only their place is checked.
#pragma once

#include "ui/forms/container.h"
#include "ui/forms/controls.h"
#include "ui/forms/dpi_scale.h"
#include "ui/forms/form.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelo::testing {

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The text's extent in the window's font; `wrapWidth` > 0 wraps the text at
// that width as a word-wrapping label does.
inline TextExtent MeasureText(HWND window, const std::wstring& text, int wrapWidth) {
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, wrapWidth, 0};
    const std::wstring shown = text.empty() ? L" " : text;
    ::DrawTextW(dc, shown.data(), static_cast<int>(shown.size()), &r,
                DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : 0));
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

inline std::string Describe(const ui::forms::Control& control) {
    std::string text;
    for (wchar_t c : ui::forms::WideText(control.Handle())) text += c < 0x80 ? static_cast<char>(c) : '?';
    return "control " + std::to_string(control.Id()) + " \"" + text.substr(0, 40) + "\"";
}

inline void CheckTextFits(ui::forms::Control& control, const ui::forms::Bounds& parentArea,
                          std::vector<std::string>& problems) {
    using namespace ui::forms;
    const Bounds b = control.GetBounds();
    const int dpi = control.ParentForm().Dpi();
    const auto scaled = [dpi](int pixels) { return ScaleToDpi(pixels, dpi); };
    auto report = [&](const std::string& what, int needed, int has) {
        problems.push_back(Describe(control) + ": " + what + " needs " + std::to_string(needed) + ", has " +
                           std::to_string(has));
    };
    if (b.left < 0 || b.top < 0 || b.Right() > parentArea.width || b.Bottom() > parentArea.height)
        problems.push_back(Describe(control) + ": outside its parent (" + std::to_string(b.Right()) + "," +
                           std::to_string(b.Bottom()) + " in " + std::to_string(parentArea.width) + "x" +
                           std::to_string(parentArea.height) + ")");
    const HWND window = control.Handle();
    const std::wstring text = WideText(window);
    if (auto* label = dynamic_cast<Label*>(&control)) {
        const bool wraps = label->GetStyle().wordWrap;
        const TextExtent e = MeasureText(window, text, wraps ? b.width : 0);
        if (e.width > b.width) report("the text's width", e.width, b.width);
        if (e.height > b.height) report("the text's height", e.height, b.height);
    } else if (dynamic_cast<CheckBox*>(&control)) {
        // The box and its gap take about 16 pixels at 100 %.
        const TextExtent e = MeasureText(window, text, 0);
        if (e.width + scaled(16) > b.width) report("the caption's width", e.width + scaled(16), b.width);
        if (e.height > b.height) report("the caption's height", e.height, b.height);
    } else if (auto* button = dynamic_cast<BitBtn*>(&control)) {
        const TextExtent e = MeasureText(window, text, 0);
        const SIZE glyph = button->GlyphSize();
        const int frame = scaled(3);  // the push frame and the default button's line
        const int width = glyph.cx + (glyph.cx && !text.empty() ? scaled(4) : 0) + (text.empty() ? 0 : e.width);
        if (width + 2 * frame > b.width) report("the glyph and caption", width + 2 * frame, b.width);
        const int height = std::max<int>(glyph.cy, text.empty() ? 0 : e.height);
        if (height + 2 * frame > b.height) report("the glyph and caption's height", height + 2 * frame, b.height);
    } else if (dynamic_cast<GroupBox*>(&control)) {
        const TextExtent e = MeasureText(window, text, 0);
        if (scaled(8) + e.width + scaled(8) > b.width) report("the caption", scaled(16) + e.width, b.width);
    }
}

// The problems of every visible control of `container` (with the controls
// inside it), given the container's client size.
inline void CollectTextProblems(const ui::forms::Container& container, const ui::forms::Bounds& area,
                                std::vector<std::string>& problems) {
    for (ui::forms::Control* child : container.Children()) {
        if (!child->Visible()) continue;
        CheckTextFits(*child, area, problems);
        if (auto* inner = dynamic_cast<ui::forms::Container*>(child))
            CollectTextProblems(*inner, {0, 0, child->GetBounds().width, child->GetBounds().height}, problems);
    }
}

// Every text of the form that does not show whole; empty when all do.
inline std::vector<std::string> ClippedTexts(ui::forms::Form& form) {
    RECT client;
    ::GetClientRect(form.Handle(), &client);
    std::vector<std::string> problems;
    CollectTextProblems(form, {0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)}, problems);
    return problems;
}

}  // namespace kelo::testing
