#include "uninstaller/uninstall_texts.h"

#include "product/product.h"
#include "lang/code_pages.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"

#include <algorithm>

namespace kelo::uninstaller {
namespace {

struct BuiltInText {
    const char* key;
    const char* english;
    const char* russian;  // Windows-1251
};

// The same texts as the English and the Russian module carry.
constexpr BuiltInText kBuiltIn[] = {
    {"progname", product::kProgramName, product::kDisplayNameRu},
    // Удалить программу %1 из папки %2? / Ваши собственные файлы в этой папке останутся на месте.
    {"uninstallquest",
     "Do you want to remove %1 from %2?" "\r\n"
     "Your own files in that folder will be kept.",
     "\xD3\xE4\xE0\xEB\xE8\xF2\xFC \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3 %1 \xE8\xE7 \xEF\xE0\xEF\xEA\xE8 %2?" "\r\n"
     "\xC2\xE0\xF8\xE8 \xF1\xEE\xE1\xF1\xF2\xE2\xE5\xED\xED\xFB\xE5 \xF4\xE0\xE9\xEB\xFB \xE2 \xFD\xF2\xEE\xE9 \xEF\xE0\xEF\xEA\xE5 \xEE\xF1\xF2\xE0\xED\xF3\xF2\xF1\xFF \xED\xE0 \xEC\xE5\xF1\xF2\xE5."},
    // Эти файлы заняты и не могут быть удалены: / %1 / Закройте программу %2 и повторите попытку или отмените, чтобы оставить их на месте.
    {"uninstallbusy",
     "These files are in use and cannot be removed:" "\r\n"
     "%1" "\r\n"
     "Close %2 and try again, or cancel to leave them in place.",
     "\xDD\xF2\xE8 \xF4\xE0\xE9\xEB\xFB \xE7\xE0\xED\xFF\xF2\xFB \xE8 \xED\xE5 \xEC\xEE\xE3\xF3\xF2 \xE1\xFB\xF2\xFC \xF3\xE4\xE0\xEB\xE5\xED\xFB:" "\r\n"
     "%1" "\r\n"
     "\xC7\xE0\xEA\xF0\xEE\xE9\xF2\xE5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3 %2 \xE8 \xEF\xEE\xE2\xF2\xEE\xF0\xE8\xF2\xE5 \xEF\xEE\xEF\xFB\xF2\xEA\xF3 \xE8\xEB\xE8 \xEE\xF2\xEC\xE5\xED\xE8\xF2\xE5, \xF7\xF2\xEE\xE1\xFB \xEE\xF1\xF2\xE0\xE2\xE8\xF2\xFC \xE8\xF5 \xED\xE0 \xEC\xE5\xF1\xF2\xE5."},
    // Программа %1 удалена с вашего компьютера.
    {"uninstalldone",
     "%1 has been removed from your computer.",
     "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 %1 \xF3\xE4\xE0\xEB\xE5\xED\xE0 \xF1 \xE2\xE0\xF8\xE5\xE3\xEE \xEA\xEE\xEC\xEF\xFC\xFE\xF2\xE5\xF0\xE0."},
    // Не удалось удалить эти файлы: / %1
    {"uninstallleft",
     "These files could not be removed:" "\r\n"
     "%1",
     "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xF3\xE4\xE0\xEB\xE8\xF2\xFC \xFD\xF2\xE8 \xF4\xE0\xE9\xEB\xFB:" "\r\n"
     "%1"},
    // Папка %1 сохранена, так как в ней есть файлы, которые не были установлены вместе с программой.
    {"uninstallkept",
     "The folder %1 was kept because it holds files that were not installed with the program.",
     "\xCF\xE0\xEF\xEA\xE0 %1 \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE0, \xF2\xE0\xEA \xEA\xE0\xEA \xE2 \xED\xE5\xE9 \xE5\xF1\xF2\xFC \xF4\xE0\xE9\xEB\xFB, \xEA\xEE\xF2\xEE\xF0\xFB\xE5 \xED\xE5 \xE1\xFB\xEB\xE8 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xFB \xE2\xEC\xE5\xF1\xF2\xE5 \xF1 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9."},
    // Использование: / uninstall.exe - спрашивает, затем удаляет программу %1 с этого компьютера. / uninstall.exe silentcurdir - используется программой установки после переноса программы %1 в другую папку: без вопросов удаляет файлы программы из старой папки.
    {"uninstallusage",
     "Usage:" "\r\n"
     "uninstall.exe - asks, then removes %1 from this computer." "\r\n"
     "uninstall.exe silentcurdir - used by the setup program after %1 has been moved to another folder: removes the program files of the old folder without asking.",
     "\xC8\xF1\xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xED\xE8\xE5:" "\r\n"
     "uninstall.exe - \xF1\xEF\xF0\xE0\xF8\xE8\xE2\xE0\xE5\xF2, \xE7\xE0\xF2\xE5\xEC \xF3\xE4\xE0\xEB\xFF\xE5\xF2 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3 %1 \xF1 \xFD\xF2\xEE\xE3\xEE \xEA\xEE\xEC\xEF\xFC\xFE\xF2\xE5\xF0\xE0." "\r\n"
     "uninstall.exe silentcurdir - \xE8\xF1\xEF\xEE\xEB\xFC\xE7\xF3\xE5\xF2\xF1\xFF \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 \xEF\xEE\xF1\xEB\xE5 \xEF\xE5\xF0\xE5\xED\xEE\xF1\xE0 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB %1 \xE2 \xE4\xF0\xF3\xE3\xF3\xFE \xEF\xE0\xEF\xEA\xF3: \xE1\xE5\xE7 \xE2\xEE\xEF\xF0\xEE\xF1\xEE\xE2 \xF3\xE4\xE0\xEB\xFF\xE5\xF2 \xF4\xE0\xE9\xEB\xFB \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB \xE8\xE7 \xF1\xF2\xE0\xF0\xEE\xE9 \xEF\xE0\xEF\xEA\xE8."},
    // Установка программы %1 была прервана и ещё не отменена, поэтому ничего не удалено. Запустите установку %1 снова: сначала она отменит прерванную установку.
    {"uninstallinterrupted",
     "An installation of %1 was interrupted and has not been undone yet, so nothing was removed. Start the setup of %1 again: it undoes the interrupted installation first.",
     "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB %1 \xE1\xFB\xEB\xE0 \xEF\xF0\xE5\xF0\xE2\xE0\xED\xE0 \xE8 \xE5\xF9\xB8 \xED\xE5 \xEE\xF2\xEC\xE5\xED\xE5\xED\xE0, \xEF\xEE\xFD\xF2\xEE\xEC\xF3 \xED\xE8\xF7\xE5\xE3\xEE \xED\xE5 \xF3\xE4\xE0\xEB\xE5\xED\xEE. \xC7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xF3 %1 \xF1\xED\xEE\xE2\xE0: \xF1\xED\xE0\xF7\xE0\xEB\xE0 \xEE\xED\xE0 \xEE\xF2\xEC\xE5\xED\xE8\xF2 \xEF\xF0\xE5\xF0\xE2\xE0\xED\xED\xF3\xFE \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xF3."},
};

Text BuiltIn(std::string_view key, bool russianUI, bool block) {
    for (const BuiltInText& t : kBuiltIn) {
        if (key != t.key) continue;
        std::string text = russianUI ? t.russian : t.english;
        if (!block) text = text.substr(0, text.find("\r\n"));
        return {text, russianUI ? kRussianCodePage : kEnglishCodePage};
    }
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
    for (const lang::LanguageModule& m : table.modules)
        listed.push_back(modules_[IndexOf(modules_, m.fileName)]);
    modules_ = std::move(listed);

    fallback_ = russianUI ? table.russianIndex : table.englishIndex;
    for (int i = 0; i < static_cast<int>(modules_.size()); ++i) {
        // As in the installer, a module without a locale list has the
        // fallback module's.
        const std::optional<Text> codes = FromModule(i, "langcode", true);
        const std::optional<Text> fallbackCodes =
            codes ? codes : (fallback_ >= 0 ? FromModule(fallback_, "langcode", true) : std::nullopt);
        if (!fallbackCodes) continue;
        if (auto lcids = lang::ParseLcidList(fallbackCodes->bytes))
            if (std::find(lcids->begin(), lcids->end(), static_cast<int32_t>(userLcid)) !=
                lcids->end())
                table.localeIndex = i;
    }
    chosen_ = lang::ChooseModule(table, russianUI);
    if (chosen_ < 0) chosen_ = table.englishIndex;
    if (langFile)
        if (int named = lang::FindModuleByFileName(table, *langFile); named >= 0) chosen_ = named;
}

std::optional<Text> UninstallTexts::FromModule(int index, std::string_view key, bool block) const {
    const ModuleFile& module = modules_[index];
    const lang::ModuleEntry entry = lang::FindEntry(module.bytes, key);
    if (!entry.HasText()) return std::nullopt;
    return Text{block ? lang::JoinBlock(entry, false) : entry.FirstLine(), module.codePage};
}

Text UninstallTexts::Find(std::string_view key, bool block) const {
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
                               {product::kDisplayNameRu, kRussianCodePage}};
    for (int i = 0; i < static_cast<int>(modules_.size()); ++i)
        if (std::optional<Text> name = FromModule(i, "progname", false)) names.push_back(*name);
    const auto key = [](const Text& t) { return std::pair(t.bytes, t.codePage); };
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
