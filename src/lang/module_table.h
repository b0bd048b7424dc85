// The table of language modules found in the install folder and the pure
// rules of choosing one: which files are modules, which of them the installer
// cannot do without, the locale match, the fallback module, and the built-in
// messages of language loading.
//
// The table is filled when the language is loaded (language.h); its order is
// the order of the directory listing, and a module's position in it is the
// module index.
#pragma once

#include "product/builtin_texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::lang {

inline constexpr char kRussianModule[] = "russian.lng";
inline constexpr char kEnglishModule[] = "english.lng";

struct LanguageModule {
    std::string fileName;  // as listed, e.g. "english.lng"
    std::string langName;  // the module's LangName text, in the module's own code page
    int32_t langVer = 0;   // the module's LangVer number
};

struct LanguageTable {
    std::string folder;  // the folder the modules were found in, with "\"
    std::vector<LanguageModule> modules;
    int russianIndex = -1;
    int englishIndex = -1;
    int localeIndex = -1;  // the last module whose LangCode list holds the user's locale
};

// A table of the listed names in their order: a name that holds "!" (the
// reference list) or does not end in ".lng" is no module.  Sets the Russian
// and English indices by the name lowered.
LanguageTable MakeLanguageTable(std::string folder, const std::vector<std::string>& names);

// The required module that is missing, or "" when none is: "russian.lng"
// first when the interface is Russian, then "english.lng".
std::string MissingRequiredModule(const LanguageTable& table, bool russianUI);

// The module to make current before the user's own choice: the locale's
// module, else the Russian one for a Russian interface, else the English one.
int ChooseModule(const LanguageTable& table, bool russianUI);

// Index of the first module named exactly `fileName` (case-sensitive), or -1.
int FindModuleByFileName(const LanguageTable& table, const std::string& fileName);

// The LangCode block's numbers, one per CR LF separated piece; nothing when
// any piece is not a valid integer.
std::optional<std::vector<int32_t>> ParseLcidList(std::string_view block);

// The module every lookup falls back to.
const char* FallbackModuleName(bool russianUI);

// The built-in messages of language loading and lookup, for a module's file
// name or path already decoded.
product::BilingualText MissingModuleMessage(const std::wstring& fileName);
product::BilingualText ContainsErrorsMessage(const std::wstring& fileName);
product::BilingualText UnreadableModuleMessage(const std::wstring& fileName);

}  // namespace kelo::lang
