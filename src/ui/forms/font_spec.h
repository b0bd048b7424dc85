// The description of a control's font: face, character height, style and
// character set.  Controls without a font of their own use their parent's.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace kelo::ui::forms {

inline constexpr uint8_t kDefaultCharset = 1;  // DEFAULT_CHARSET

struct FontSpec {
    std::string face = "Arial";
    int height = -13;  // negative: character height in pixels, as LOGFONT has it
    bool bold = false;
    bool italic = false;
    uint8_t charset = kDefaultCharset;

    FontSpec WithCharset(uint8_t c) const {
        FontSpec copy = *this;
        copy.charset = c;
        return copy;
    }
    friend bool operator<(const FontSpec& a, const FontSpec& b) {
        return std::tie(a.face, a.height, a.bold, a.italic, a.charset) <
               std::tie(b.face, b.height, b.bold, b.italic, b.charset);
    }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace kelo::ui::forms
