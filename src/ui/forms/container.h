// Controls that hold other controls: the form, panels and group boxes.
//
// A container is a window of the layer's own class.  It keeps its children
// in the order they were made, passes them the messages that Windows sends
// to a parent about a child, shows the hand cursor over children that ask
// for it, and hands a changed font down to children without a font of their
// own.  Tab and Enter handling live in the form (Form::TakeKey).
#pragma once

#include "ui/forms/control.h"
#include "ui/forms/window_class.h"

#include <vector>

namespace kelo::ui::forms {

class Container : public Control, protected OwnWindow {
public:
    ~Container() override;

    const std::vector<Control*>& Children() const noexcept { return children_; }
    void AddChild(Control& child);
    void RemoveChild(Control& child) noexcept;

protected:
    // A child container of `parent`.
    Container(Container& parent, const Bounds& bounds, int tabOrder, const char* className);
    // The form.
    Container() = default;

    void CreateContainerWindow(const char* className, DWORD exStyle, DWORD style, HWND parent);
    // The form's font changed: its children follow.
    void FontChanged() override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the container's face (background, border, caption).
    virtual void Paint(HDC dc, const RECT& client);

private:
    std::vector<Control*> children_;
    HFONT font_ = nullptr;
};

// A plain area with a raised one-pixel bevel.
class Panel : public Container {
public:
    Panel(Container& parent, const Bounds& bounds, int tabOrder);

protected:
    void Paint(HDC dc, const RECT& client) override;
};

// A frame with a caption at its top left; its caption is its text.
class GroupBox : public Container {
public:
    GroupBox(Container& parent, const Bounds& bounds, int tabOrder);
    void SetText(const std::wstring& text) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
};

}  // namespace kelo::ui::forms
