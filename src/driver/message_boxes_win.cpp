#include "driver/message_boxes.h"

#include "driver/setup_state.h"

namespace kelo::driver {
namespace {

std::function<int(const BoxCall&)>& Hook() {
    static std::function<int(const BoxCall&)> hook;
    return hook;
}

// English text with the English caption, or Russian text with the Russian
// caption and language, by the user's locale.
BoxCall BuiltInBox(const std::string& english, const std::string& russian, UINT flags) {
    const SetupState& s = Setup();
    if (s.RussianUI) return {russian, s.DisplayName, flags, true, kRussianLangId};
    return {english, s.EnglishName, flags, false, 0};
}

}  // namespace

int ShowBox(const BoxCall& call) {
    if (Hook()) return Hook()(call);
    if (call.withLanguage)
        return ::MessageBoxExA(nullptr, call.text.c_str(), call.caption.c_str(), call.flags,
                               call.language);
    return ::MessageBoxA(nullptr, call.text.c_str(), call.caption.c_str(), call.flags);
}

void SetBoxHookForTests(std::function<int(const BoxCall&)> hook) { Hook() = std::move(hook); }

void ShowError(const std::string& english, const std::string& russian) {
    ShowBox(BuiltInBox(english, russian, kErrorBoxFlags));
}

int ShowWarning(const std::string& english, const std::string& russian) {
    return ShowBox(BuiltInBox(english, russian, kWarningBoxFlags));
}

void ShowLocalizedWarning(const std::string& text) {
    const SetupState& s = Setup();
    ShowBox({text, s.DisplayName, kWarningBoxFlags, true, s.LanguageLangId()});
}

}  // namespace kelo::driver
