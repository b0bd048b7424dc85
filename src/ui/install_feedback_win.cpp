/*
 * Turns the file installer's events into the progress window and message boxes. ListStarted shows
 * the window and sets the bar's range, ItemStarted and ItemDone move the text and position, and
 * ListEnded hides the window. ConfirmOlderFile hides the window before its question, and
 * QuestionAnswered shows it again. Texts come from the language module once one is Selected, and
 * from the built-in English/Russian pairs before that.
 */
#include "ui/install_feedback.h"

#include "lang/language.h"
#include "lang/module_table.h"
#include "platform/text_codec.h"
#include "product/product.h"
#include "ui/install_texts.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"

namespace kelo::ui {
namespace {

// The words of a failure: the language folder by its path, an installed
// module that could not be read as the language's unreadable-module
// message, and anything else of a file as that file's installation.
product::BilingualText FailureMessage(const install::FileFailure& failure) {
    // Only folder creation and module reading get their own wording. The other actions, and any
    // value outside the switch, reach the generic file message below.
    switch (failure.action) {
        case install::FileAction::CreateFolder:
            return CantCreateFolder(platform::FromAnsi(failure.path));
        case install::FileAction::ReadModule:
            return lang::UnreadableModuleMessage(platform::FromAnsi(failure.path));
        case install::FileAction::Write:
        case install::FileAction::Replace:
        case install::FileAction::Delete:
        case install::FileAction::CheckDigest:
        case install::FileAction::Appear:
            break;
    }
    return CantInstallFile(platform::FromAnsi(failure.path));
}

}  // namespace

std::wstring InstallFeedback::ListCaption() const {
    // With a module loaded, the caption is the module's "filesinstall" text plus an ellipsis.
    // Otherwise it is the built-in caption, made from the display name or the program name and the
    // version.
    if (language_.Selected()) return language_.Text("filesinstall") + L"...";
    return BuiltInListCaption(language_.RussianUI(), language_.DisplayName(),
                                       platform::FromAnsi(product::kProgramName),
                                       platform::FromAnsi(product::kVersion));
}

void InstallFeedback::ListStarted(std::size_t count) {
    progress_.Show(ListCaption(), L"");
    progress_.SetPosition(0);
    // The count is cast to int for the bar. This is the call where, per the window's contract, the
    // main thread waits (bounded) for the window to exist.
    progress_.SetMax(static_cast<int>(count));
}

void InstallFeedback::ItemStarted(const std::string& target) {
    progress_.SetText(platform::FromAnsi(target));
}

void InstallFeedback::ItemDone(std::size_t done) { progress_.SetPosition(static_cast<int>(done)); }

void InstallFeedback::ListEnded() { progress_.Hide(); }

// The window is topmost and would cover the question.
bool InstallFeedback::ConfirmOlderFile(const std::string& target, const install::OlderCheck& check) {
    progress_.Hide();
    BoxCall box;
    box.flags = kQuestionBoxFlags;
    // The module's question gets only the target path; the two version texts in `check` are used
    // only by the built-in question.
    if (language_.Selected()) {
        box.caption = language_.Text("soundquest");
        box.text = language_.FormatBlock("olderfilever", {platform::FromAnsi(target)});
        box.withLanguage = true;
        box.language = language_.LangId();
    } else {
        const bool russian = language_.RussianUI();
        const Question q = OlderFileQuestion(
            russian, platform::FromAnsi(target), platform::FromAnsi(check.installedText),
            platform::FromAnsi(check.newText));
        box.caption = q.caption;
        box.text = q.text;
        // Only a Russian built-in box goes through MessageBoxExW with the Russian language id; an
        // English one uses MessageBoxW.
        box.withLanguage = russian;
        box.language = russian ? kRussianLangId : 0;
    }
    // Only a Yes answer returns true; No, or a box that failed to show, counts as refusal.
    return ShowBox(box) == IDYES;
}

// The window comes back with an empty caption and text until the next list or item sets them.
void InstallFeedback::QuestionAnswered() { progress_.Show(L"", L""); }

void InstallFeedback::Failed(const install::FileFailure& failure) {
    ShowError(VoiceOf(language_), FailureMessage(failure));
}

}  // namespace kelo::ui
