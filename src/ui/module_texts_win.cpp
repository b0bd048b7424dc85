/*
 * Answers each TextSource call by forwarding it to the Language it was given: Text to Text, Block
 * to TextBlock, FormatText to Format, and FormatBlock to FormatBlock. Only a reference is held, so
 * that Language must outlive this object.
 */
#include "ui/module_texts.h"

#include "lang/language.h"

namespace kelo::ui {

std::wstring LanguageTexts::Text(const std::string& key) { return language_.Text(key); }

std::wstring LanguageTexts::Block(const std::string& key, bool skipFirstLine) {
    return language_.TextBlock(key, skipFirstLine);
}

std::wstring LanguageTexts::FormatText(const std::string& key, const std::vector<std::wstring>& args) {
    return language_.Format(key, args);
}

std::wstring LanguageTexts::FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                                        bool skipFirstLine) {
    return language_.FormatBlock(key, args, skipFirstLine);
}

}  // namespace kelo::ui
