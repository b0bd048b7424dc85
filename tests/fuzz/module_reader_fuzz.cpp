// Fuzz target: the bytes of a language module through the reader that every
// lookup uses: lines, key lines, entries, blocks, integers, placeholders, and
// the [LangVer] line that the version comparison reads.
#include "fuzz_check.h"
#include "install/versions.h"
#include "lang/module_reader.h"

#include <string>
#include <vector>

using namespace kelo;

namespace {

// The keys the installer asks for.
constexpr const char* kKeys[] = {
    "langver",     "langname",        "langcode",        "langcharset", "progname",
    "progdescr0",  "prelicence",      "licencetext",     "postlicence", "installoptions",
    "kelofolder",  "pathdemand",      "badfolder",       "desktopshortcut",
    "runafterinstall", "cancel",      "next",            "soundquest",  "olderfilever",
    "filesinstall", "installdone",    "uninstall",
};

bool HasLineBreak(const std::string& line) {
    return line.find_first_of("\r\n") != std::string::npos;
}

void CheckEntry(const std::vector<std::string>& lines, std::string_view key) {
    const lang::ModuleEntry entry = lang::FindEntry(lines, key);
    // An absent entry has no further lines; a present one ends before a blank line.
    if (!entry.HasText()) FUZZ_CHECK(entry.lines.size() <= 1);
    for (size_t i = 1; i < entry.lines.size(); ++i) FUZZ_CHECK(!lang::IsBlankLine(entry.lines[i]));

    const std::string block = lang::JoinBlock(entry, false);
    const std::string rest = lang::JoinBlock(entry, true);
    if (!entry.lines.empty()) {
        const std::vector<std::string_view> pieces = lang::SplitBlock(block);
        FUZZ_CHECK(pieces.size() == entry.lines.size());
        for (size_t i = 0; i < pieces.size(); ++i) FUZZ_CHECK(pieces[i] == entry.lines[i]);
        FUZZ_CHECK(block.ends_with(rest));
    }

    // Program values hold no "%": after substitution no placeholder of the
    // chain that started is left.
    const std::string formatted = lang::SubstitutePlaceholders(block, {"<a>", "<b>", "<c>", "<d>"});
    if (block.find("%1") == std::string::npos) FUZZ_CHECK(formatted == block);
    else FUZZ_CHECK(formatted.find("%1") == std::string::npos);
    // An argument that holds the next placeholder is replaced in the next step.
    lang::SubstitutePlaceholders(block, {"%2%2", "%3%1", "%4", "%1%2%3%4"});
    lang::SubstitutePlaceholders(entry.FirstLine(), {});

    if (const auto n = lang::ParseModuleInteger(entry.FirstLine()))
        FUZZ_CHECK(lang::ParseModuleInteger(std::to_string(*n)) == n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::vector<std::string> lines = lang::SplitModuleLines(bytes);
    for (const std::string& line : lines) {
        FUZZ_CHECK(!HasLineBreak(line));
        FUZZ_CHECK(line.find('\x1A') == std::string::npos);
    }
    // Reading that stopped early never gives more, and never a different line.
    const std::vector<std::string> cut = lang::SplitModuleLines(bytes, true);
    FUZZ_CHECK(cut.size() <= lines.size() && cut.size() + 1 >= lines.size());
    for (size_t i = 0; i < cut.size(); ++i) FUZZ_CHECK(cut[i] == lines[i]);

    for (const char* key : kKeys) CheckEntry(lines, key);
    // A key made of any bytes: the first key line's word, and the input's start.
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != '[') continue;
        const std::string_view word = std::string_view(line).substr(1, line.find(']') - 1);
        CheckEntry(lines, word);
        FUZZ_CHECK(lang::FindEntry(bytes, word).lines == lang::FindEntry(lines, word).lines);
        break;
    }
    CheckEntry(lines, bytes.substr(0, 16));
    // The lookups read the raw bytes: the same entry as from the lines.
    FUZZ_CHECK(lang::FindEntry(bytes, "langcode").lines == lang::FindEntry(lines, "langcode").lines);

    for (const std::string& line : lines) {
        if (const auto n = lang::ParseModuleInteger(line))
            FUZZ_CHECK(lang::ParseModuleInteger(std::to_string(*n)) == n);
        lang::TrimControls(line);
    }
    install::LangVerLine(bytes);
    return 0;
}
