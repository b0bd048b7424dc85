// Controls that hold other controls: the form, panels and group boxes.
//
// A container is a window of the layer's own class.  It keeps its children
// in the order they were made, passes them the messages that Windows sends
// to a parent about a child, shows the hand cursor over children that ask
// for it, and hands a changed font down to children without a font of their
// own.  Tab and Enter handling live in the form (TForm::TakeKey).
#pragma once

#include "ui/forms/control.h"
#include "ui/forms/window_class.h"

#include <vector>

namespace kelo::ui::forms {

class TContainer : public TControl, protected TWindow {
public:
    ~TContainer() override;

    const std::vector<TControl*>& Children() const noexcept { return children_; }
    void AddChild(TControl& child);
    void RemoveChild(TControl& child) noexcept;

protected:
    // A child container of `parent`.
    TContainer(TContainer& parent, const Bounds& bounds, int tabOrder, const char* className);
    // The form.
    TContainer() = default;

    void CreateContainerWindow(const char* className, DWORD exStyle, DWORD style, HWND parent);
    // The form's font changed: its children follow.
    void FontChanged() override;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the container's face (background, border, caption).
    virtual void Paint(HDC dc, const RECT& client);

private:
    std::vector<TControl*> children_;
    HFONT font_ = nullptr;
};

// A plain area with a raised one-pixel bevel.
class TPanel : public TContainer {
public:
    TPanel(TContainer& parent, const Bounds& bounds, int tabOrder);

protected:
    void Paint(HDC dc, const RECT& client) override;
};

// A frame with a caption at its top left; its caption is its text.
class TGroupBox : public TContainer {
public:
    TGroupBox(TContainer& parent, const Bounds& bounds, int tabOrder);
    void SetText(const std::wstring& text) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
};

}  // namespace kelo::ui::forms
