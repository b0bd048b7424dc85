// A rectangle of the form layer: position relative to the parent's client
// area, and size, in pixels.
#pragma once

namespace kelo::ui::forms {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace kelo::ui::forms
