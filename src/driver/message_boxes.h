// The installer's message boxes.  Built-in texts come in pairs, English
// first and Russian (Windows-1251) second, and the box shows one of them by
// the user's locale; texts looked up in the language module get a box in the
// module's language.  None has an owner window.
//
// Every box shows Unicode text through the W functions: the module's texts
// arrive decoded, the Russian built-in texts are decoded as Windows-1251 and
// the English ones (ASCII, with paths that Windows gave) with the system's
// code page, so that no box depends on the system's code page matching the
// text's.
//
// Every box of the installer goes through ShowBox, so that tests can record
// the calls (text, caption, flags, language) instead of showing them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kelo::driver {

inline constexpr UINT kErrorBoxFlags = MB_OK | MB_ICONHAND | MB_SERVICE_NOTIFICATION;      // 0x200010
inline constexpr UINT kWarningBoxFlags = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST;  // 0x42030
inline constexpr UINT kInfoBoxFlags = MB_OK | MB_ICONASTERISK | MB_TASKMODAL | MB_TOPMOST;  // 0x42040
inline constexpr UINT kQuestionBoxFlags = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST;  // 0x42024
inline constexpr WORD kRussianLangId = 0x0019;  // Russian, neutral sublanguage

struct BoxCall {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    bool withLanguage = false;  // MessageBoxExW with `language`, else MessageBoxW
    WORD language = 0;
};

// Shows the box (MessageBoxExW or MessageBoxW) and returns its result.
int ShowBox(const BoxCall& call);

// Replaces the real boxes while a test runs; an empty function restores them.
void SetBoxHookForTests(std::function<int(const BoxCall&)> hook);

void ShowError(const std::string& english, const std::string& russian);
int ShowWarning(const std::string& english, const std::string& russian);
// The same for built-in texts that hold a path or another inserted text,
// already decoded.
void ShowError(const std::wstring& english, const std::wstring& russian);
void ShowLocalizedWarning(const std::wstring& text);

// A built-in English text and a built-in Russian one (Windows-1251), decoded.
std::wstring EnglishText(const std::string& english);
std::wstring RussianText(const std::string& russian);

}  // namespace kelo::driver
