/*
 * Converts between 8-bit code pages and UTF-16 with two calls each: the first measures the result,
 * the second fills a buffer of exactly that length. Empty input gives an empty result. In Decode
 * and ToUtf8 a failed measuring call also gives an empty result; in ToAnsi it gives nothing, as
 * does any character that has no form in the code page.
 */
#include "platform/text_codec.h"

#include <windows.h>

namespace kelo::platform {

std::wstring Decode(std::string_view bytes, int codePage) {
    if (bytes.empty()) return {};
    UINT page = static_cast<UINT>(codePage);
    // Page 0 is CP_ACP and needs no check; any other page this Windows does not know is decoded as
    // the system's page.
    if (page != CP_ACP && !::IsValidCodePage(page)) page = CP_ACP;
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(page, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::wstring FromAnsi(std::string_view bytes) { return Decode(bytes, kSystemCodePage); }

std::optional<std::string> ToAnsi(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // UTF-8 and the other code pages without a default character take no
    // "used default" flag; they represent every character anyway.
    const UINT page = ::GetACP();
    // With best-fit mapping off, a character without an exact form sets usedDefault instead of
    // becoming a look-alike, and that refuses the whole text.
    const bool flagged = page != CP_UTF8;
    BOOL usedDefault = FALSE;
    const DWORD flags = flagged ? WC_NO_BEST_FIT_CHARS : 0;
    const int length = ::WideCharToMultiByte(page, flags, text.data(), size, nullptr, 0, nullptr,
                                             flagged ? &usedDefault : nullptr);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(page, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace kelo::platform
