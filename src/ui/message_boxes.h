// The installer's message boxes.  Built-in texts come in pairs, English
// and Russian (product/builtin_texts.h), and the box shows one of them by
// the user's locale; texts looked up in the language module get a box in the
// module's language.  Who speaks (the interface's language, the product's
// names, the module's language id) comes in a BoxVoice.  None has an owner
// window.
//
// Every box shows Unicode text through the W functions: the module's texts
// arrive decoded, the built-in ones are Unicode, and what is put into them
// (a path) was decoded with the system's code page, so that no box depends
// on the system's code page matching the text's.
//
// Every box of the installer goes through ShowBox, so that tests can record
// the calls (text, caption, flags, language) instead of showing them.
#pragma once

#include "product/builtin_texts.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kelo::lang {
class Language;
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
void ShowLanguageError(const product::BilingualText& error, const lang::Language& speaking);

// Shows the box (MessageBoxExW or MessageBoxW) and returns its result.
int ShowBox(const BoxCall& call);

// Replaces the real boxes while a test runs; an empty function restores them.
void SetBoxHookForTests(std::function<int(const BoxCall&)> hook);

// A built-in text, in the interface's language: the Russian one with the
// Russian caption and language, else the English one.
int ShowBuiltInBox(const BoxVoice& voice, const product::BilingualText& text, UINT flags);
void ShowError(const BoxVoice& voice, const product::BilingualText& text);
int ShowWarning(const BoxVoice& voice, const product::BilingualText& text);
// A text of the language module, in the module's language.
void ShowLocalizedWarning(const BoxVoice& voice, const std::wstring& text);

}  // namespace kelo::ui
