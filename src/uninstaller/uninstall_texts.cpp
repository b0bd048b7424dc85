/*
 * Picks the language module the uninstaller takes its texts from, and looks texts up through a
 * chain of fallbacks. The constructor first cuts the module list down to the modules the language
 * table accepts. It then marks the last module whose locale list holds the user's LCID, lets
 * ChooseModule decide, and lets a named LangFile override that choice. Line and Block go through
 * Find, which tries the chosen module, then the fallback module, then the built-in texts. Each
 * text it returns carries its code page.
 */
#include "uninstaller/uninstall_texts.h"

#include "product/builtin_texts.h"
#include "product/product.h"
#include "product/windows_1251.h"
#include "lang/code_pages.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"

#include <algorithm>

namespace kelo::uninstaller {
namespace {

// The built-in text that stands for the module's entry `key`: the English
// text is ASCII, the same bytes in Windows-1252; the Russian one is made
// Windows-1251, as the Russian module is written.
Text BuiltIn(std::string_view key, bool russianUI, bool block) {
    for (const product::BuiltInEntry& t : product::BuiltInTexts()) {
        // Entries without a module key never match, so an empty `key` cannot select one.
        if (!*t.moduleKey || key != t.moduleKey) continue;
        std::string text = product::ToWindows1251(russianUI ? t.russian : t.english);
        // A line keeps only the text before the first CR LF; a block keeps all of it.
        if (!block) text = text.substr(0, text.find("\r\n"));
        return {text, russianUI ? kRussianCodePage : kEnglishCodePage};
    }
    // An unknown key yields empty text instead of failing.
    return {{}, kEnglishCodePage};
}

int IndexOf(const std::vector<ModuleFile>& modules, const std::string& fileName) {
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i].fileName == fileName) return static_cast<int>(i);
    return -1;
}

}  // namespace

UninstallTexts::UninstallTexts(std::vector<ModuleFile> modules, uint32_t userLcid, bool russianUI,
                               const std::optional<std::string>& langFile)
    : modules_(std::move(modules)), russianUI_(russianUI) {
    std::vector<std::string> names;
    for (const ModuleFile& m : modules_) names.push_back(m.fileName);
    lang::LanguageTable table = lang::MakeLanguageTable("", names);
    // The table leaves out files that are no modules; keep the two in step.
    std::vector<ModuleFile> listed;
    // modules_ is rebuilt in the table's order, so the table's indexes (English, Russian, locale)
    // also index modules_.
    for (const lang::LanguageModule& m : table.modules)
        listed.push_back(modules_[IndexOf(modules_, m.fileName)]);
    modules_ = std::move(listed);

    fallback_ = russianUI ? table.russianIndex : table.englishIndex;
    // Each match overwrites localeIndex, so when two modules match, the later one wins.
    for (int i = 0; i < static_cast<int>(modules_.size()); ++i) {
        // As in the installer, a module without a locale list has the
        // fallback module's.
        const std::optional<Text> codes = FromModule(i, "langcode", true);
        const std::optional<Text> fallbackCodes =
            codes ? codes : (fallback_ >= 0 ? FromModule(fallback_, "langcode", true) : std::nullopt);
        // Neither the module nor the fallback has a locale list, so this module cannot be matched
        // by locale.
        if (!fallbackCodes) continue;
        // A list that does not parse is skipped instead of stopping the uninstaller.
        if (auto lcids = lang::ParseLcidList(fallbackCodes->bytes))
            if (std::find(lcids->begin(), lcids->end(), static_cast<int32_t>(userLcid)) !=
                lcids->end())
                table.localeIndex = i;
    }
    chosen_ = lang::ChooseModule(table, russianUI);
    // This can still be -1 when there is no English module; ChosenModule then returns empty and
    // Find skips it.
    if (chosen_ < 0) chosen_ = table.englishIndex;
    if (langFile)
        if (int named = lang::FindModuleByFileName(table, *langFile); named >= 0) chosen_ = named;
}

std::optional<Text> UninstallTexts::FromModule(int index, std::string_view key, bool block) const {
    // `index` must be a valid position in modules_; Find skips negative indexes before calling.
    const ModuleFile& module = modules_[index];
    const lang::ModuleEntry entry = lang::FindEntry(module.bytes, key);
    if (!entry.HasText()) return std::nullopt;
    return Text{block ? lang::JoinBlock(entry, false) : entry.FirstLine(), module.codePage};
}

Text UninstallTexts::Find(std::string_view key, bool block) const {
    // A negative index means no module was found for that role.
    for (int index : {chosen_, fallback_}) {
        if (index < 0) continue;
        if (std::optional<Text> text = FromModule(index, key, block)) return *text;
    }
    return BuiltIn(key, russianUI_, block);
}

Text UninstallTexts::Line(std::string_view key) const { return Find(key, false); }
Text UninstallTexts::Block(std::string_view key) const { return Find(key, true); }

std::string UninstallTexts::ChosenModule() const {
    return chosen_ >= 0 ? modules_[chosen_].fileName : std::string();
}

std::vector<Text> UninstallTexts::ProductNames() const {
    std::vector<Text> names = {{product::kProgramName, kEnglishCodePage},
                               {product::ToWindows1251(product::kDisplayNameRuWide), kRussianCodePage}};
    for (int i = 0; i < static_cast<int>(modules_.size()); ++i)
        if (std::optional<Text> name = FromModule(i, "progname", false)) names.push_back(*name);
    // Two names count as the same only when both bytes and code page match, so one ASCII name
    // under 1252 and under 1251 is kept twice.
    const auto key = [](const Text& t) { return std::pair(t.bytes, t.codePage); };
    // Sorting puts equal pairs side by side, which std::unique needs to drop them.
    std::sort(names.begin(), names.end(), [&](const Text& a, const Text& b) { return key(a) < key(b); });
    names.erase(std::unique(names.begin(), names.end(),
                            [&](const Text& a, const Text& b) { return key(a) == key(b); }),
                names.end());
    return names;
}

int UninstallTexts::CodePageOf(std::string_view moduleBytes) {
    return lang::ModuleTextCodePage(moduleBytes);
}

}  // namespace kelo::uninstaller
