#include "driver/message_boxes.h"

#include "driver/setup_state.h"
#include "platform/text_codec.h"

namespace kelo::driver {
namespace {

std::function<int(const BoxCall&)>& Hook() {
    static std::function<int(const BoxCall&)> hook;
    return hook;
}

// English text with the English caption, or Russian text with the Russian
// caption and language, by the user's locale.
BoxCall BuiltInBox(const std::wstring& english, const std::wstring& russian, UINT flags) {
    const SetupState& s = Setup();
    if (s.RussianUI) return {russian, s.DisplayName, flags, true, kRussianLangId};
    return {english, EnglishText(s.EnglishName), flags, false, 0};
}

}  // namespace

int ShowBox(const BoxCall& call) {
    if (Hook()) return Hook()(call);
    if (call.withLanguage)
        return ::MessageBoxExW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags,
                               call.language);
    return ::MessageBoxW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags);
}

void SetBoxHookForTests(std::function<int(const BoxCall&)> hook) { Hook() = std::move(hook); }

void ShowError(const std::string& english, const std::string& russian) {
    ShowError(EnglishText(english), RussianText(russian));
}

void ShowError(const std::wstring& english, const std::wstring& russian) {
    ShowBox(BuiltInBox(english, russian, kErrorBoxFlags));
}

int ShowWarning(const std::string& english, const std::string& russian) {
    return ShowBox(BuiltInBox(EnglishText(english), RussianText(russian), kWarningBoxFlags));
}

// The English texts are ASCII, the same bytes in every ANSI code page; what
// else they hold is a path or a file name as Windows gave it.
std::wstring EnglishText(const std::string& english) { return platform::FromAnsi(english); }

std::wstring RussianText(const std::string& russian) {
    return platform::Decode(russian, platform::kCyrillicCodePage);
}

void ShowLocalizedWarning(const std::wstring& text) {
    const SetupState& s = Setup();
    ShowBox({text, s.DisplayName, kWarningBoxFlags, true, s.LanguageLangId()});
}

}  // namespace kelo::driver
