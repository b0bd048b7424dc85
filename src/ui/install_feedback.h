// How the setup shows the file installer's work: the progress window for
// each list, the older-file question and the failure messages as boxes, in
// the language module's words once one is loaded and in the built-in ones
// before that.  A failure is worded by what failed; its error code is not
// shown.
#pragma once

#include "install/install_events.h"

namespace kelo::lang {
class Language;
}

namespace kelo::ui {

class ProgressWindow;

class InstallFeedback final : public install::InstallEvents {
public:
    InstallFeedback(ProgressWindow& progress, const lang::Language& language)
        : progress_(progress), language_(language) {}

    void ListStarted(std::size_t count) override;
    void ItemStarted(const std::string& target) override;
    void ItemDone(std::size_t done) override;
    void ListEnded() override;
    bool ConfirmOlderFile(const std::string& target, const install::OlderCheck& check) override;
    void QuestionAnswered() override;
    void Failed(const install::FileFailure& failure) override;

private:
    std::wstring ListCaption() const;

    ProgressWindow& progress_;
    const lang::Language& language_;
};

}  // namespace kelo::ui
