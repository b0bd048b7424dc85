// What the file installer tells, and asks, whoever runs it.  The installer
// itself shows nothing: the progress, the older-file question and the
// failure messages are the caller's (the setup shows them in its progress
// window and its message boxes).
#pragma once

#include "install/versions.h"
#include "product/builtin_texts.h"

#include <cstddef>
#include <string>

namespace kelo::install {

class InstallEvents {
public:
    virtual ~InstallEvents() = default;

    // A list of `count` items begins (count > 0).
    virtual void ListStarted(std::size_t count) = 0;
    // The item whose target is `target` is about to be written.
    virtual void ItemStarted(const std::string& target) = 0;
    // `done` items of the list are through.
    virtual void ItemDone(std::size_t done) = 0;
    // Every item of the list has been through.
    virtual void ListEnded() = 0;

    // An older file would replace the newer installed `target`: true to
    // replace it.  Whatever shows progress makes way for the question.
    virtual bool ConfirmOlderFile(const std::string& target, const OlderCheck& check) = 0;
    // The question has been answered and the file written or kept: progress
    // may show again.
    virtual void QuestionAnswered() = 0;

    // Something could not be done; the user is told in these words, once.
    virtual void Failed(const product::BilingualText& message) = 0;
};

}  // namespace kelo::install
