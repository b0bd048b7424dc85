// Fuzz target: the locale codes of a module and the table of modules.  The
// input is a module's bytes; its [LangCode] block becomes the list of locale
// identifiers, as language loading reads it, and its lines also serve as the
// names that a listing of the language folder could return.
#include "fuzz_check.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"

#include <string>
#include <vector>

using namespace kelo;

namespace {

void CheckCodes(std::string_view block) {
    const auto codes = lang::ParseLcidList(block);
    const std::vector<std::string_view> pieces = lang::SplitBlock(block);
    if (!codes) return;
    FUZZ_CHECK(codes->size() == pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) FUZZ_CHECK(lang::ParseModuleInteger(pieces[i]) == (*codes)[i]);
}

void CheckTable(const std::vector<std::string>& names) {
    lang::LanguageTable table = lang::MakeLanguageTable("C:\\Kelo\\language\\", names);
    FUZZ_CHECK(table.modules.size() <= names.size());
    const int count = static_cast<int>(table.modules.size());
    for (const lang::LanguageModule& m : table.modules) {
        FUZZ_CHECK(m.fileName.find('!') == std::string::npos);
        FUZZ_CHECK(m.fileName.size() >= 4);
        FUZZ_CHECK(lang::FindModuleByFileName(table, m.fileName) >= 0);
    }
    FUZZ_CHECK(table.russianIndex >= -1 && table.russianIndex < count);
    FUZZ_CHECK(table.englishIndex >= -1 && table.englishIndex < count);
    for (bool russianUI : {false, true}) {
        const std::string missing = lang::MissingRequiredModule(table, russianUI);
        if (!missing.empty()) continue;
        // With the required modules present a module is always chosen.
        for (int locale : {-1, count - 1}) {
            table.localeIndex = locale;
            const int chosen = lang::ChooseModule(table, russianUI);
            FUZZ_CHECK(chosen >= 0 && chosen < count);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::vector<std::string> lines = lang::SplitModuleLines(bytes);

    const lang::ModuleEntry codes = lang::FindEntry(lines, "langcode");
    CheckCodes(lang::JoinBlock(codes, false));
    // The input itself as a block, CR LF or not.
    CheckCodes(bytes);

    std::vector<std::string> names(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 64));
    CheckTable(names);
    return 0;
}
