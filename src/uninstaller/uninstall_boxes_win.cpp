/*
 * Turns the language modules' texts and the system's ANSI paths into UTF-16 and shows them in
 * message boxes that have no owner, block the task and stay on top.
 */
#include "uninstaller/uninstall_boxes.h"

namespace kelo::uninstaller {
namespace {

std::wstring ToWide(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // The first call, with no buffer, only measures; a zero or failed result gives an empty string
    // rather than a box with stray characters.
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring Decode(const Text& text) {
    const UINT codePage = static_cast<UINT>(text.codePage);
    if (codePage != CP_ACP && ::IsValidCodePage(codePage)) return ToWide(text.bytes, codePage);
    return ToWide(text.bytes, CP_ACP);
}

std::wstring FromAnsi(const std::string& text) { return ToWide(text, CP_ACP); }

int ShowBox(const std::wstring& text, const std::wstring& caption, UINT flags, WORD language) {
    // The language picks the language of the box's own buttons.
    return ::MessageBoxExW(nullptr, text.c_str(), caption.c_str(),
                           flags | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND, language);
}

}  // namespace kelo::uninstaller
