/*
 * Builds the module table from the listed names and answers the loader's questions about it: which
 * required module is missing, which module to select, and what a locale list holds. Names are
 * compared after lowering only the ASCII letters.
 */
#include "lang/module_table.h"

#include "lang/module_reader.h"

namespace kelo::lang {
namespace {

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The suffix check ignores case: "A.LNG" passes, "a.lngx" fails, and a name shorter than four
// bytes never passes.
bool EndsWithLng(const std::string& name) {
    return name.size() >= 4 && LowerAscii(name.substr(name.size() - 4)) == ".lng";
}

}  // namespace

LanguageTable MakeLanguageTable(std::string folder, const std::vector<std::string>& names) {
    LanguageTable table;
    table.folder = std::move(folder);
    for (const std::string& name : names) {
        // The reference list is installed under a name with "!"; a Windows
        // pattern match on short names can also return "x.lngx" for "*.lng".
        if (name.find('!') != std::string::npos || !EndsWithLng(name)) continue;
        // The index is taken before the push, so it is the position the module will have; a later
        // name that lowers to the same module name overwrites the earlier index.
        const int index = static_cast<int>(table.modules.size());
        const std::string lowered = LowerAscii(name);
        if (lowered == kRussianModule) table.russianIndex = index;
        if (lowered == kEnglishModule) table.englishIndex = index;
        table.modules.push_back({name, {}, 0});
    }
    return table;
}

// Russian is checked first, so when both modules are missing under a Russian interface, the
// Russian name is the one reported.
std::string MissingRequiredModule(const LanguageTable& table, bool russianUI) {
    if (russianUI && table.russianIndex < 0) return kRussianModule;
    if (table.englishIndex < 0) return kEnglishModule;
    return {};
}

int ChooseModule(const LanguageTable& table, bool russianUI) {
    // A locale match wins; otherwise the interface's required module, whose presence Load has
    // already checked.
    if (table.localeIndex >= 0) return table.localeIndex;
    return russianUI ? table.russianIndex : table.englishIndex;
}

int FindModuleByFileName(const LanguageTable& table, const std::string& fileName) {
    for (size_t i = 0; i < table.modules.size(); ++i)
        if (table.modules[i].fileName == fileName) return static_cast<int>(i);
    return -1;
}

// One bad piece rejects the whole list. An empty block splits into one empty piece, which fails to
// parse.
std::optional<std::vector<int32_t>> ParseLcidList(std::string_view block) {
    std::vector<int32_t> lcids;
    for (std::string_view piece : SplitBlock(block)) {
        auto lcid = ParseModuleInteger(piece);
        if (!lcid) return std::nullopt;
        lcids.push_back(*lcid);
    }
    return lcids;
}

const char* FallbackModuleName(bool russianUI) { return russianUI ? kRussianModule : kEnglishModule; }

product::BilingualText MissingModuleMessage(const std::wstring& fileName) {
    return product::BuiltInText(product::TextId::MissingModule, {fileName});
}

product::BilingualText ContainsErrorsMessage(const std::wstring& fileName) {
    return product::BuiltInText(product::TextId::ModuleContainsErrors, {fileName});
}

product::BilingualText UnreadableModuleMessage(const std::wstring& fileName) {
    return product::BuiltInText(product::TextId::UnreadableModule, {fileName});
}

}  // namespace kelo::lang
