/*
 * Wraps iconv for lngcheck. A Decoder opens one converter from a Windows code page to UTF-32LE.
 * Each call resets it, converts one text in a single pass and rebuilds char32_t values from the
 * output's four-byte groups. Decode builds a Decoder for one text.
 */
#include "code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace kelo::lngcheck {

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

Decoder::Decoder(int codePage) : codePage_(codePage) {
    iconv_t cd = ::iconv_open("UTF-32LE", IconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv does not know " + IconvName(codePage));
    converter_ = cd;
}

Decoder::~Decoder() { ::iconv_close(static_cast<iconv_t>(converter_)); }

Decoded Decoder::operator()(std::string_view bytes) const {
    iconv_t cd = static_cast<iconv_t>(converter_);
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every text

    Decoded result;
    // Leaves room for four output bytes per input byte, plus slack.
    std::vector<char> out(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t rc = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (rc == static_cast<size_t>(-1)) {  // EILSEQ, or EINVAL for a cut multi-byte character
        result.ok = false;
        // Counts the bytes consumed: for three bytes with a bad third one, inLeft is 1, so
        // badOffset is 2.
        result.badOffset = bytes.size() - inLeft;
    }

    const size_t produced = out.size() - outLeft;
    // Only whole four-byte groups are used, so a partial group at the end is dropped.
    for (size_t i = 0; i + 3 < produced; i += 4) {
        auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(out[i + k])); };
        result.text.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    }
    return result;
}

Decoded Decode(std::string_view bytes, int codePage) { return Decoder(codePage)(bytes); }

}  // namespace kelo::lngcheck
