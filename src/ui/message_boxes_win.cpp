/*
 * Every box goes through ShowBox, which calls the test hook when one is set and otherwise
 * MessageBoxExW or MessageBoxW with no owner window. The built-in helpers choose the Russian or
 * English half of a text through BuiltInBox. A module's text goes out with the module's name and
 * language id.
 */
#include "ui/message_boxes.h"

#include "lang/language.h"
#include "platform/text_codec.h"
#include "product/product.h"

namespace kelo::ui {
namespace {

std::function<int(const BoxCall&)>& Hook() {
    // A function-local static exists on first use whatever the order of static initialisation, and
    // it starts out empty.
    static std::function<int(const BoxCall&)> hook;
    return hook;
}

// English text with the English caption, or Russian text with the Russian
// caption and language, by the user's locale.
BoxCall BuiltInBox(const BoxVoice& voice, const product::BilingualText& text, UINT flags) {
    // Russian boxes carry displayName as the caption and the Russian language id; English boxes
    // carry englishName and use MessageBoxW.
    if (voice.russianUI) return {text.russian, voice.displayName, flags, true, kRussianLangId};
    return {text.english, voice.englishName, flags, false, 0};
}

}  // namespace

BoxVoice VoiceOf(const lang::Language& language) {
    // The English name is always the product's program name, decoded with the system's code page.
    return {language.RussianUI(), language.DisplayName(), platform::FromAnsi(product::kProgramName),
            language.LangId()};
}

void ShowLanguageError(const product::BilingualText& error, const lang::Language& speaking) {
    ShowError(VoiceOf(speaking), error);
}

int ShowBox(const BoxCall& call) {
    // With a hook set, no box is shown and the hook's result is returned in its place.
    if (Hook()) return Hook()(call);
    if (call.withLanguage)
        return ::MessageBoxExW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags,
                               call.language);
    return ::MessageBoxW(nullptr, call.text.c_str(), call.caption.c_str(), call.flags);
}

void SetBoxHookForTests(std::function<int(const BoxCall&)> hook) { Hook() = std::move(hook); }

int ShowBuiltInBox(const BoxVoice& voice, const product::BilingualText& text, UINT flags) {
    return ShowBox(BuiltInBox(voice, text, flags));
}

void ShowError(const BoxVoice& voice, const product::BilingualText& text) {
    ShowBuiltInBox(voice, text, kErrorBoxFlags);
}

int ShowWarning(const BoxVoice& voice, const product::BilingualText& text) {
    return ShowBuiltInBox(voice, text, kWarningBoxFlags);
}

void ShowLocalizedWarning(const BoxVoice& voice, const std::wstring& text) {
    // A module's text always goes through MessageBoxExW, with whatever language id the voice
    // holds, even 0.
    ShowBox({text, voice.displayName, kWarningBoxFlags, true, voice.languageId});
}

}  // namespace kelo::ui
