// The wizard's texts from the current language module.  Kept in a file of
// its own so that a program that gives the form another TextSource does not
// need the language lookups.
#include "lang/lookup.h"
#include "ui/wizard_texts.h"

namespace kelo::ui {
namespace {

class LanguageModuleTexts final : public TextSource {
public:
    std::wstring Text(const std::string& key) override { return lang::GetText(key); }
    std::wstring Block(const std::string& key, bool skipFirstLine) override {
        return lang::GetTextBlock(key, skipFirstLine);
    }
    std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) override {
        return lang::FormatText(key, args);
    }
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine) override {
        return lang::FormatTextBlock(key, args, skipFirstLine);
    }
};

}  // namespace

TextSource& ModuleTexts() {
    static LanguageModuleTexts texts;
    return texts;
}

}  // namespace kelo::ui
