// Looking texts up in the current language module by key (lower-case ASCII),
// with the fallback module, and "%1" to "%4" placeholder substitution.
// A text is decoded with the code page of the module it was found in (its
// own LangCharSet, else its language's), so it reads right whatever the
// system's code page; the arguments are already decoded for the same reason
// (a path comes in the system's code page).
// Valid only once a module has been selected (Setup().LanguageIndex >= 0);
// callers that may run earlier test LanguageIndex and use built-in texts.
#pragma once

#include <string>
#include <vector>

namespace kelo::lang {

// The first line of the entry's value.
std::wstring GetText(const std::string& key);
// Every line of the value joined with CR LF, without a trailing CR LF; with
// skipFirstLine the first line is left out.
std::wstring GetTextBlock(const std::string& key, bool skipFirstLine = false);
// GetText / GetTextBlock with "%1" to "%4" replaced by args[0] to args[3].
std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args);
std::wstring FormatTextBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine = false);

// The same lookups giving the module's bytes as they stand, for the
// module's numbers (LangVer, LangCode, LangCharSet), which are ASCII.
std::string GetRawText(const std::string& key);
std::string GetRawTextBlock(const std::string& key);

}  // namespace kelo::lang
