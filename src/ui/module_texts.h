// The wizard's texts from the language the setup speaks.  Kept in a file of
// its own so that a program that gives the form another TextSource does not
// need the language lookups.
#pragma once

#include "ui/wizard_texts.h"

namespace kelo::lang {
class Language;
}

namespace kelo::ui {

class LanguageTexts final : public TextSource {
public:
    explicit LanguageTexts(const lang::Language& language) : language_(language) {}

    std::wstring Text(const std::string& key) override;
    std::wstring Block(const std::string& key, bool skipFirstLine) override;
    std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) override;
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine) override;

private:
    const lang::Language& language_;
};

}  // namespace kelo::ui
