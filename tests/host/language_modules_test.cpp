// The shipped language modules and the locale reference list, as the build
// makes them in the payload folder: byte form (code page, CR LF, no BOM), the
// installer's entries with the placeholders each key allows, the identity
// entries, and the reference list's layout.  Keys are found with a small scan
// of key lines here (first column "[", ASCII case folding, first occurrence),
// enough to read well-formed modules; the reader's own rules are tested
// against the reader.
#include "product/builtin_texts.h"
#include "product/product.h"
#include "product/windows_1251.h"

#include "../common/iconv_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPayloadDir = KELO_PAYLOAD_DIR;
const std::string kSourceDir = std::string(KELO_SOURCE_DIR) + "/resources/language/";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using kelo::testing::Convert;

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c <= 0x20; });
}

// The module's entries by lowered key: the value lines up to the first blank
// line.  Only the first occurrence of a key is kept; `keyLines` lists every
// bracketed word of a key line, for the spelling and duplicate checks.
struct Entries {
    std::map<std::string, std::vector<std::string>> values;
    std::vector<std::string> keyLines;
};

Entries ScanEntries(const std::vector<std::string>& lines) {
    Entries entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] != '[') continue;
        size_t close = line.find(']');
        std::string key = line.substr(1, close == std::string::npos ? 0 : close - 1);
        entries.keyLines.push_back(key);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (entries.values.count(key)) continue;
        std::vector<std::string> value;
        if (i + 1 < lines.size()) value.push_back(lines[i + 1]);
        for (size_t j = i + 2; j < lines.size() && !IsBlank(lines[j]); ++j)
            value.push_back(lines[j]);
        entries.values[key] = value;
    }
    return entries;
}

// The placeholder numbers ("%1" ... "%9") that a text holds.
std::set<int> Placeholders(const std::string& text) {
    std::set<int> found;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            found.insert(text[at + 1] - '0');
    return found;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
    return joined;
}

// How the installer (and the uninstaller) reads each of its entries: the first line only, or the
// whole block; the placeholders that it fills in; and, for block lookups, how
// many lines the value must have (0: any).
struct InstallerKey {
    const char* key;
    bool block;
    std::set<int> allowed;
    size_t lines;
};

const std::vector<InstallerKey> kInstallerKeys = {
    {"progdescr0", true, {1}, 1},     {"prelicence", true, {1, 2}, 2},
    {"licencetext", true, {}, 7},     {"postlicence", false, {}, 0},
    {"installoptions", false, {}, 0}, {"kelofolder", true, {}, 1},
    {"pathdemand", true, {}, 1},      {"badfolder", true, {}, 1},
    {"desktopshortcut", false, {}, 0}, {"runafterinstall", false, {}, 0},
    {"cancel", false, {}, 0},         {"next", false, {}, 0},
    {"soundquest", false, {}, 0},     {"olderfilever", true, {1}, 2},
    {"filesinstall", false, {}, 0},   {"installdone", false, {1}, 0},
    {"uninstall", false, {}, 0},      {"progname", false, {}, 0},
    {"installincomplete", true, {1, 2}, 3}, {"programlistentry", false, {}, 0},
    {"shortcutsfailed", true, {1}, 2}, {"nolinkfolder", false, {}, 0},
    // A completion undone (name, then what failed on a line of its own), an
    // interrupted one undone at the start, the options step's refusals (the
    // folder and the longest path that fits; the drive, needed and free).
    {"installrolledback", true, {1, 2}, 3}, {"installnotchanged", true, {1, 2}, 3},
    {"interruptedundone", false, {1}, 0},   {"pathtoolong", true, {1, 2}, 3},
    {"diskspace", true, {1, 2, 3}, 2},
    // Refused ways: the folder, the one others may change, the proposal; a
    // drive without permissions: the folder, the proposal.
    {"openfolder", true, {1, 2, 3}, 2}, {"nopermissions", true, {1, 2}, 2},
    {"langname", false, {}, 0},
    // The uninstaller's: the question (name, folder), the files in use (the
    // list, then the name), the final message and its additions, the usage.
    {"uninstallquest", true, {1, 2}, 2}, {"uninstallbusy", true, {1, 2}, 3},
    {"uninstalldone", false, {1}, 0},    {"uninstallleft", true, {1}, 2},
    {"uninstallkept", false, {1}, 0},    {"uninstallusage", true, {1}, 3},
    {"uninstallinterrupted", false, {1}, 0},
};

// The identity of each shipped module.  French LangCharSet is 0, not 1036,
// whose low byte 12 is no character set: see resources/language/README.md.
struct Module {
    const char* file;
    const char* codePage;
    int version;
    int charset;
    std::vector<int> codes;
    const char* name;      // LangName, UTF-8
    const char* progName;  // ProgName, UTF-8
};

// Test names and failure messages name the module by its file.
void PrintTo(const Module& module, std::ostream* out) { *out << module.file; }

std::vector<int> SpanishCodes() {
    std::vector<int> codes;
    for (int k = 0; k < 20; ++k) codes.push_back(1034 + 1024 * k);
    return codes;
}

const std::vector<Module> kModules = {
    {"english.lng", "CP1252", 2860, 255,
     {1033, 2057, 3081, 4105, 5129, 6153, 7177, 8201, 9225, 10249, 11273, 12297, 13321},
     "English", "Kelo"},
    {"russian.lng", "CP1251", 2860, 204, {1049, 1087, 1092, 2073}, "Русский", "Кело"},
    {"belarussian.lng", "CP1251", 2860, 204, {1059}, "Беларуская", "Кело"},
    {"bulgarian.lng", "CP1251", 2860, 204, {1026}, "Български", "Кело"},
    {"ukrainian.lng", "CP1251", 2730, 204, {1058}, "Українська", "Кело"},
    {"serbian.lng", "CP1251", 2750, 204, {3098}, "Српски", "Кело"},
    {"czech.lng", "CP1250", 2730, 238, {1029}, "Čeština", "Kelo"},
    {"polish.lng", "CP1250", 2860, 238, {1045}, "Polski", "Kelo"},
    {"french.lng", "CP1252", 2730, 0, {1036, 2060, 3084, 4108, 5132, 6156}, "Français", "Kelo"},
    {"german.lng", "CP1252", 2750, 1, {1031, 2055, 3079, 4103, 5127}, "Deutsch", "Kelo"},
    {"italian.lng", "CP1252", 2860, 255, {1040}, "Italiano", "Kelo"},
    {"spanish.lng", "CP1252", 2750, 255, SpanishCodes(), "Español", "Kelo"},
    {"portugues_br.lng", "CP1252", 2702, 255, {1046}, "Português (Brasil)", "Kelo"},
    {"japanese.lng", "CP932", 2750, 128, {1041}, "日本語", "ケロ"},
    {"korean.lng", "CP949", 2750, 129, {1042}, "한국어", "켈로"},
    {"Simplified_Chinese.lng", "CP936", 2750, 134, {1028, 2052, 3076, 4100, 5124}, "简体中文",
     "凯洛"},
};

class ShippedModule : public testing::TestWithParam<Module> {
protected:
    void SetUp() override {
        bytes_ = ReadFile(kPayloadDir + "/" + GetParam().file);
        ASSERT_FALSE(bytes_.empty()) << "not built: " << GetParam().file;
        lines_ = SplitCrLf(bytes_);
        entries_ = ScanEntries(lines_);
    }
    std::optional<std::string> Utf8(const std::string& text) const {
        return Convert(text, GetParam().codePage, "UTF-8");
    }
    std::string bytes_;
    std::vector<std::string> lines_;
    Entries entries_;
};

TEST_P(ShippedModule, IsTheSourceInItsCodePageWithCrLf) {
    EXPECT_NE(bytes_.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
    EXPECT_EQ(bytes_.find('\x1A'), std::string::npos) << "Ctrl-Z would end the file early";
    for (size_t at = bytes_.find('\r'); at != std::string::npos; at = bytes_.find('\r', at + 1))
        ASSERT_EQ(bytes_[at + 1], '\n') << "lone CR at byte " << at;
    for (size_t at = bytes_.find('\n'); at != std::string::npos; at = bytes_.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && bytes_[at - 1] == '\r') << "LF without CR at byte " << at;

    // Decodes without an invalid sequence, encodes back to the same bytes,
    // and is exactly the editable source.
    std::optional<std::string> text = Utf8(bytes_);
    ASSERT_TRUE(text) << "does not decode in " << GetParam().codePage;
    EXPECT_EQ(Convert(*text, "UTF-8", GetParam().codePage), bytes_);
    std::string source = ReadFile(kSourceDir + GetParam().file + ".utf8");
    std::string crlf;
    for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(*text == crlf) << "the built module is not its source; rebuild";
}

TEST_P(ShippedModule, KeysAreAsciiWordsEachOnce) {
    std::set<std::string> seen;
    for (const std::string& key : entries_.keyLines) {
        EXPECT_FALSE(key.empty());
        for (unsigned char c : key)
            EXPECT_TRUE(std::isalnum(c) && c < 0x80) << "key [" << key << "] is not plain ASCII";
        std::string lowered = key;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
        EXPECT_TRUE(seen.insert(lowered).second) << "[" << key << "] twice; only the first counts";
    }
}

TEST_P(ShippedModule, HoldsEveryInstallerEntryWithItsPlaceholders) {
    Entries english = ScanEntries(SplitCrLf(ReadFile(kPayloadDir + "/english.lng")));
    for (const InstallerKey& k : kInstallerKeys) {
        SCOPED_TRACE(k.key);
        auto found = entries_.values.find(k.key);
        if (found == entries_.values.end() || found->second.empty()) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const std::vector<std::string>& value = found->second;
        EXPECT_FALSE(IsBlank(value[0])) << "empty first line: the fallback module would be used";
        if (k.lines) {
            EXPECT_EQ(value.size(), k.lines) << Join(value);
        }
        for (size_t i = 1; i < value.size(); ++i)
            EXPECT_NE(value[i][0], '[') << "runs into the next entry: " << value[i];

        // What the installer reads holds exactly the English placeholders,
        // all of them allowed for the key.
        std::string read = k.block ? Join(value) : value[0];
        std::set<int> used = Placeholders(read);
        for (int n : used) EXPECT_TRUE(k.allowed.count(n)) << "%" << n << " in " << read;
        const auto& reference = english.values[k.key];
        std::string englishRead = k.block ? Join(reference) : reference.at(0);
        EXPECT_EQ(used, Placeholders(englishRead)) << read;
    }
}

TEST_P(ShippedModule, AnyPlaceholderChainStartsAtOne) {
    // Substitution stops at the first number missing from the text, so a
    // "%2" without "%1" would be shown as it stands.
    for (const auto& [key, value] : entries_.values) {
        std::set<int> used = Placeholders(Join(value));
        for (int n : used) EXPECT_TRUE(n <= 4 && (n == 1 || used.count(n - 1))) << key;
    }
}

TEST_P(ShippedModule, IdentityEntries) {
    const Module& m = GetParam();
    auto first = [&](const char* key) { return entries_.values[key].at(0); };
    EXPECT_EQ(first("langver"), std::to_string(m.version));
    EXPECT_EQ(first("langcharset"), std::to_string(m.charset));
    std::vector<int> codes;
    for (const std::string& line : entries_.values["langcode"]) {
        ASSERT_TRUE(std::regex_match(line, std::regex("[1-9][0-9]*"))) << "[" << line << "]";
        codes.push_back(std::stoi(line));
    }
    EXPECT_EQ(codes, m.codes);
    EXPECT_EQ(Utf8(first("langname")), m.name);
    EXPECT_EQ(Utf8(first("progname")), m.progName);

    // The title line names the language module's version and the program's.
    EXPECT_NE(lines_[0].find(std::to_string(m.version)), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find(" 2.8"), std::string::npos) << lines_[0];
}

TEST_P(ShippedModule, PathDemandNamesTheLatinWordTheWizardLooksFor) {
    // The wizard accepts a folder only when "kelo" occurs in its path.
    EXPECT_NE(Join(entries_.values["pathdemand"]).find("Kelo"), std::string::npos);
}

TEST_P(ShippedModule, HeaderLayout) {
    // Blocks of the header separated by 22 "=", a change log whose lines
    // begin with "* ", and a note that points translators to the code list.
    std::string separator(22, '=');
    EXPECT_GE(std::count(lines_.begin(), lines_.end(), separator), 3);
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(),
                            [](const std::string& l) { return l.rfind("* ", 0) == 0; }));
    EXPECT_NE(bytes_.find("!codes.lng"), std::string::npos);
    EXPECT_NE(lines_[0][0], '[');
}

std::string ModuleTestName(const testing::TestParamInfo<Module>& module) {
    std::string name = module.param.file;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Payload, ShippedModule, testing::ValuesIn(kModules), ModuleTestName);

TEST(ShippedModules, AreTheFilesOfTheLanguageList) {
    std::set<std::string> listed;
    std::istringstream list(kelo::product::kLanguageFileList);
    for (std::string item; std::getline(list, item, ';');) listed.insert(item);
    std::set<std::string> shipped = {"codes.lng"};
    for (const Module& m : kModules) shipped.insert(m.file);
    EXPECT_EQ(listed, shipped);
}

// The start of a run may say that a cut-off installation was undone before
// any module is loaded: its built-in texts must say what the English and the
// Russian module say.
TEST(ShippedModules, BuiltInInterruptedTextsAreTheModulesTexts) {
    auto text = [](const char* file) {
        Entries e = ScanEntries(SplitCrLf(ReadFile(kPayloadDir + "/" + file)));
        return Join(e.values["interruptedundone"]);
    };
    const kelo::product::BuiltInEntry& builtIn =
        kelo::product::BuiltInEntryOf(kelo::product::TextId::InterruptedUndone);
    EXPECT_EQ(text("english.lng"), kelo::product::ToWindows1251(builtIn.english));
    EXPECT_EQ(text("russian.lng"), kelo::product::ToWindows1251(builtIn.russian));
}

TEST(ReferenceList, LocalesThenCharacterSets) {
    std::string bytes = ReadFile(kPayloadDir + "/codes.lng");
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(Convert(bytes, "ASCII", "UTF-8")) << "the list is plain ASCII";
    EXPECT_NE(bytes.back(), '\n') << "no line break after the last line";
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
    std::vector<std::string> lines = SplitCrLf(bytes);
    ASSERT_EQ(lines.size(), 153u + 1 + 19);

    std::regex localeLine(R"((\S.*\S) ([1-9][0-9]*) ([A-Z]{3}))");
    std::set<int> lcids;
    for (size_t i = 0; i < 153; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, localeLine)) << lines[i];
        EXPECT_TRUE(lcids.insert(std::stoi(m[2])).second) << "twice: " << lines[i];
    }
    EXPECT_EQ(lines[153], "");

    std::regex charsetLine(R"(([A-Z0-9]+_CHARSET)\t([0-9]+)(\t.+)?)");
    std::vector<std::pair<std::string, int>> charsets;
    for (size_t i = 154; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, charsetLine)) << lines[i];
        charsets.emplace_back(m[1], std::stoi(m[2]));
    }
    EXPECT_EQ(charsets.front(), std::make_pair(std::string("ANSI_CHARSET"), 0));
    EXPECT_EQ(charsets.back(), std::make_pair(std::string("OEM_CHARSET"), 255));
    EXPECT_TRUE(std::is_sorted(charsets.begin(), charsets.end(),
                               [](auto& a, auto& b) { return a.second < b.second; }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RUSSIAN_CHARSET\t204\tCyrillic characters."),
              lines.end());

    // Every code and character set that a module uses is in the list that
    // the modules' notes send translators to.
    std::set<int> numbers;
    for (auto& c : charsets) numbers.insert(c.second);
    for (const Module& m : kModules) {
        for (int code : m.codes) EXPECT_TRUE(lcids.count(code)) << m.file << " " << code;
        EXPECT_TRUE(numbers.count(m.charset & 0xFF)) << m.file;
    }
    for (const char* known : {"Arabic (Saudi Arabia) 1025 ARA", "English (United States) 1033 ENU",
                              "Russian (Russia) 1049 RUS", "German (Germany) 1031 DEU",
                              "Serbian (Cyrillic, Serbia) 3098 SRB", "Japanese (Japan) 1041 JPN"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), known), lines.end()) << known;
}

}  // namespace
