#include "ui/message_boxes.h"

#include "lang/language.h"
#include "platform/text_codec.h"
#include "product/product.h"

namespace kelo::ui {
namespace {

std::function<int(const BoxCall&)>& Hook() {
    static std::function<int(const BoxCall&)> hook;
    return hook;
}

// English text with the English caption, or Russian text with the Russian
// caption and language, by the user's locale.
BoxCall BuiltInBox(const BoxVoice& voice, const std::wstring& english, const std::wstring& russian,
                   UINT flags) {
    if (voice.russianUI) return {russian, voice.displayName, flags, true, kRussianLangId};
    return {english, voice.englishName, flags, false, 0};
}

}  // namespace

BoxVoice VoiceOf(const lang::Language& language) {
    return {language.RussianUI(), language.DisplayName(), EnglishText(product::kProgramName),
            language.LangId()};
}

void ShowLanguageError(const lang::MessagePair& error, const lang::Language& speaking) {
    ShowError(VoiceOf(speaking), error.english, error.russian);
}

int ShowBox(const BoxCall& call) {
    if (Hook()) return Hook()(call);
    if (call.withLanguage)
        return ::MessageBoxExW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags,
                               call.language);
    return ::MessageBoxW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags);
}

void SetBoxHookForTests(std::function<int(const BoxCall&)> hook) { Hook() = std::move(hook); }

void ShowError(const BoxVoice& voice, const std::string& english, const std::string& russian) {
    ShowError(voice, EnglishText(english), RussianText(russian));
}

void ShowError(const BoxVoice& voice, const std::wstring& english, const std::wstring& russian) {
    ShowBox(BuiltInBox(voice, english, russian, kErrorBoxFlags));
}

int ShowWarning(const BoxVoice& voice, const std::string& english, const std::string& russian) {
    return ShowBox(BuiltInBox(voice, EnglishText(english), RussianText(russian), kWarningBoxFlags));
}

// The English texts are ASCII, the same bytes in every ANSI code page; what
// else they hold is a path or a file name as Windows gave it.
std::wstring EnglishText(const std::string& english) { return platform::FromAnsi(english); }

std::wstring RussianText(const std::string& russian) {
    return platform::Decode(russian, platform::kCyrillicCodePage);
}

void ShowLocalizedWarning(const BoxVoice& voice, const std::wstring& text) {
    ShowBox({text, voice.displayName, kWarningBoxFlags, true, voice.languageId});
}

}  // namespace kelo::ui
