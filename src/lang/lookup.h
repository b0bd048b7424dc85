// Looking texts up in the current language module by key (lower-case ASCII),
// with the fallback module, and "%1" to "%4" placeholder substitution.
// Valid only once a module has been selected (Setup().LanguageIndex >= 0);
// callers that may run earlier test LanguageIndex and use built-in texts.
#pragma once

#include <string>
#include <vector>

namespace kelo::lang {

// The first line of the entry's value.
std::string GetText(const std::string& key);
// Every line of the value joined with CR LF, without a trailing CR LF; with
// skipFirstLine the first line is left out.
std::string GetTextBlock(const std::string& key, bool skipFirstLine = false);
// GetText / GetTextBlock with "%1" to "%4" replaced by args[0] to args[3].
std::string FormatText(const std::string& key, const std::vector<std::string>& args);
std::string FormatTextBlock(const std::string& key, const std::vector<std::string>& args,
                            bool skipFirstLine = false);

}  // namespace kelo::lang
