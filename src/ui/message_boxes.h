// The installer's message boxes.  Built-in texts come in pairs, English
// first and Russian (Windows-1251) second, and the box shows one of them by
// the user's locale; texts looked up in the language module get a box in the
// module's language.  Who speaks (the interface's language, the product's
// names, the module's language id) comes in a BoxVoice.  None has an owner
// window.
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

#include <cstdint>
#include <functional>
#include <string>

namespace kelo::lang {
class Language;
struct MessagePair;
}

namespace kelo::ui {

inline constexpr UINT kErrorBoxFlags = MB_OK | MB_ICONHAND | MB_SERVICE_NOTIFICATION;
inline constexpr UINT kWarningBoxFlags = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST;
inline constexpr UINT kInfoBoxFlags = MB_OK | MB_ICONASTERISK | MB_TASKMODAL | MB_TOPMOST;
inline constexpr UINT kQuestionBoxFlags = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST;
// The flag words every box of the installer is shown with.
static_assert(kErrorBoxFlags == 0x200010);
static_assert(kWarningBoxFlags == 0x42030);
static_assert(kInfoBoxFlags == 0x42040);
static_assert(kQuestionBoxFlags == 0x42024);
inline constexpr WORD kRussianLangId = 0x0019;  // Russian, neutral sublanguage

struct BoxCall {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    bool withLanguage = false;  // MessageBoxExW with `language`, else MessageBoxW
    WORD language = 0;
};

// Whose box it is: built-in texts take the Russian or the English caption by
// the interface's language; a module's texts take the module's name and
// language.
struct BoxVoice {
    bool russianUI = false;
    std::wstring displayName;  // "Кело" until a language module renames it
    std::wstring englishName;  // the English caption
    uint16_t languageId = 0;   // the module's LANGID, for MessageBoxExW
};

// The voice of the language as it stands: the built-in name and no module
// language until a module is loaded.
BoxVoice VoiceOf(const lang::Language& language);

// How the setup tells an error of the language modules: an error box in the
// voice of the language as it stands when the error comes.  It is the
// language's error report, and tells a failed load.
void ShowLanguageError(const lang::MessagePair& error, const lang::Language& speaking);

// Shows the box (MessageBoxExW or MessageBoxW) and returns its result.
int ShowBox(const BoxCall& call);

// Replaces the real boxes while a test runs; an empty function restores them.
void SetBoxHookForTests(std::function<int(const BoxCall&)> hook);

void ShowError(const BoxVoice& voice, const std::string& english, const std::string& russian);
int ShowWarning(const BoxVoice& voice, const std::string& english, const std::string& russian);
// The same for built-in texts that hold a path or another inserted text,
// already decoded.
void ShowError(const BoxVoice& voice, const std::wstring& english, const std::wstring& russian);
// A text of the language module, in the module's language.
void ShowLocalizedWarning(const BoxVoice& voice, const std::wstring& text);

// A built-in English text and a built-in Russian one (Windows-1251), decoded.
std::wstring EnglishText(const std::string& english);
std::wstring RussianText(const std::string& russian);

}  // namespace kelo::ui
