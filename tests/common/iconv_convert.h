// Text between code pages by the C library's iconv(3), for host tests that
// check the program's own conversions against an independent one.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kelo::testing {

// `text` converted; nothing on an invalid or unconvertible sequence.
inline std::optional<std::string> Convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    bool ok = result != static_cast<std::size_t>(-1) && inLeft == 0 &&
              iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // iconv counts characters it could only approximate in its result.
    if (!ok || result != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace kelo::testing
