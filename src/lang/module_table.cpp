#include "lang/module_table.h"

#include "lang/module_reader.h"

namespace kelo::lang {
namespace {

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWithLng(const std::string& name) {
    return name.size() >= 4 && LowerAscii(name.substr(name.size() - 4)) == ".lng";
}

// "Пожалуйста, переустановите программу."
constexpr char kReinstallRu[] =
    "\xCF\xEE\xE6\xE0\xEB\xF3\xE9\xF1\xF2\xE0, \xEF\xE5\xF0\xE5\xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8"
    "\xF2\xE5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3.";

}  // namespace

LanguageTable MakeLanguageTable(std::string folder, const std::vector<std::string>& names) {
    LanguageTable table;
    table.folder = std::move(folder);
    for (const std::string& name : names) {
        // The reference list is installed under a name with "!"; a Windows
        // pattern match on short names can also return "x.lngx" for "*.lng".
        if (name.find('!') != std::string::npos || !EndsWithLng(name)) continue;
        const int index = static_cast<int>(table.modules.size());
        const std::string lowered = LowerAscii(name);
        if (lowered == kRussianModule) table.russianIndex = index;
        if (lowered == kEnglishModule) table.englishIndex = index;
        table.modules.push_back({name, {}, 0});
    }
    return table;
}

std::string MissingRequiredModule(const LanguageTable& table, bool russianUI) {
    if (russianUI && table.russianIndex < 0) return kRussianModule;
    if (table.englishIndex < 0) return kEnglishModule;
    return {};
}

int ChooseModule(const LanguageTable& table, bool russianUI) {
    if (table.localeIndex >= 0) return table.localeIndex;
    return russianUI ? table.russianIndex : table.englishIndex;
}

int FindModuleByFileName(const LanguageTable& table, const std::string& fileName) {
    for (size_t i = 0; i < table.modules.size(); ++i)
        if (table.modules[i].fileName == fileName) return static_cast<int>(i);
    return -1;
}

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

MessagePair MissingModuleMessage(const std::string& fileName) {
    return {"Can't work with no " + fileName + " file!\r\nPlease reinstall the program.",
            // "Работа без файла " + name + " невозможна!"
            "\xD0\xE0\xE1\xEE\xF2\xE0 \xE1\xE5\xE7 \xF4\xE0\xE9\xEB\xE0 " + fileName +
                " \xED\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xE0!\r\n" + kReinstallRu};
}

MessagePair ContainsErrorsMessage(const std::string& fileName) {
    return {fileName + " file contains errors.\r\nPlease reinstall the program.",
            // "Файл " + name + " содержит ошибки!"
            "\xD4\xE0\xE9\xEB " + fileName + " \xF1\xEE\xE4\xE5\xF0\xE6\xE8\xF2 \xEE\xF8\xE8\xE1\xEA\xE8!\r\n" +
                kReinstallRu};
}

MessagePair UnreadableModuleMessage(const std::string& fileName) {
    return {"Can't handle the language support file " + fileName,
            // "Не удаётся работать с файлом языковой поддержки " + name
            "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xF0\xE0\xE1\xEE\xF2\xE0\xF2\xFC \xF1 \xF4\xE0\xE9\xEB"
            "\xEE\xEC \xFF\xE7\xFB\xEA\xEE\xE2\xEE\xE9 \xEF\xEE\xE4\xE4\xE5\xF0\xE6\xEA\xE8 " +
                fileName};
}

}  // namespace kelo::lang
