#include "module_check.h"

#include "code_pages.h"
#include "installer_entries.h"
#include "lang/module_reader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace kelo::lngcheck {
namespace {

using Lines = std::vector<std::string>;

// Folds only A to Z; every other value passes through, narrowed to char.
char LowerAscii(char32_t c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

std::string Lowered(std::string_view key) {
    std::string s;
    for (char c : key) s.push_back(LowerAscii(static_cast<unsigned char>(c)));
    return s;
}

// Encodes code points as UTF-8 for the messages; for example 0x41A gives 0xD0 (0xC0 | 16) and then
// 0x9A (0x80 | 0x1A).
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Index of the line that introduces `key` first, or -1.
int KeyLineOf(const Lines& lines, std::string_view key) {
    // Keys are handed to the module reader lowered, here and in Entry alike.
    const std::string lowered = Lowered(key);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lang::IntroducesKey(lines[i], lowered)) return static_cast<int>(i);
    return -1;
}

// Index of a line that would introduce `key` but for the blanks before it.
int IndentedKeyLineOf(const Lines& lines, std::string_view key) {
    const std::string lowered = Lowered(key);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines and lines that already begin with "[" cannot be indented key lines.
        if (lines[i].empty() || lines[i][0] == '[') continue;
        std::string trimmed(lang::TrimControls(lines[i]));
        // The line counts only when TrimControls shortened it, that is, when something stood
        // before the key.
        if (trimmed.size() < lines[i].size() && lang::IntroducesKey(trimmed, lowered))
            return static_cast<int>(i);
    }
    return -1;
}

std::string Bracketed(std::string_view key) { return "[" + std::string(key) + "]"; }

class Checker {
public:
    // bytes_ only views the caller's bytes, which must outlive the Checker; CheckModule keeps them
    // alive through Run.
    explicit Checker(std::string_view bytes) : bytes_(bytes), lines_(lang::SplitModuleLines(bytes)) {}

    std::vector<Problem> Run() {
        CheckByteOrderMark();
        for (const EntryRule& rule : IdentityEntries()) CheckPresent(rule, "identity entry");
        CheckIntegers();
        for (const EntryRule& rule : InstallerTextEntries()) CheckPresent(rule, "installer entry");
        for (const EntryRule& rule : UninstallerTextEntries()) CheckPresent(rule, "uninstaller entry");
        for (const EntryRule& rule : IdentityEntries()) CheckPlaceholders(rule);
        for (const EntryRule& rule : InstallerTextEntries()) CheckPlaceholders(rule);
        for (const EntryRule& rule : UninstallerTextEntries()) CheckPlaceholders(rule);
        CheckCodePage();
        CheckKeySpelling();
        // Moves the problems out, so Run gives its result once per Checker.
        return std::move(problems_);
    }

private:
    void Report(int lineIndex, std::string text) { problems_.push_back({lineIndex + 1, std::move(text)}); }
    void Report(std::string text) { problems_.push_back({0, std::move(text)}); }

    lang::ModuleEntry Entry(std::string_view key) const { return lang::FindEntry(lines_, Lowered(key)); }

    void CheckByteOrderMark() {
        if (bytes_.starts_with("\xEF\xBB\xBF"))
            Report(0, "the file begins with a UTF-8 byte-order mark: save it in the language's "
                      "Windows code page, without a byte-order mark");
        else if (bytes_.starts_with("\xFF\xFE") || bytes_.starts_with("\xFE\xFF"))
            Report(0, "the file is UTF-16: save it in the language's Windows code page");
    }

    void CheckPresent(const EntryRule& rule, const char* kind) {
        const int keyLine = KeyLineOf(lines_, rule.key);
        if (keyLine < 0) {
            // Both problems are reported: the indented key line first, then the missing entry.
            if (int indented = IndentedKeyLineOf(lines_, rule.key); indented >= 0)
                Report(indented, "the key line of " + Bracketed(rule.key) +
                                     " is indented: a key line must begin with \"[\"");
            Report(std::string("missing ") + kind + " " + Bracketed(rule.key));
        } else if (!Entry(rule.key).HasText()) {
            Report(keyLine, std::string(kind) + " " + Bracketed(rule.key) +
                                " is empty: the line after the key must hold its text");
        }
    }

    void CheckInteger(int lineIndex, std::string_view key, const std::string& value) {
        if (!lang::ParseModuleInteger(value))
            Report(lineIndex, Bracketed(key) + " value \"" + value +
                                  "\" is not a whole number (no blanks after it, no other characters)");
    }

    void CheckIntegers() {
        for (std::string_view key : {std::string_view("LangVer"), std::string_view("LangCharSet")}) {
            const int keyLine = KeyLineOf(lines_, key);
            const lang::ModuleEntry e = Entry(key);
            // The value is taken to stand on the line right after the key line.
            if (e.HasText()) CheckInteger(keyLine + 1, key, e.FirstLine());
        }
        const int codeLine = KeyLineOf(lines_, "LangCode");
        const lang::ModuleEntry codes = Entry("LangCode");
        // Each LangCode line is checked as its own number, counted from the line after the key.
        if (codes.HasText())
            for (size_t i = 0; i < codes.lines.size(); ++i)
                CheckInteger(codeLine + 1 + static_cast<int>(i), "LangCode", codes.lines[i]);
    }

    // "%1" to "%9" in `text`, as a bit set (bit n for "%n").
    static unsigned PlaceholdersIn(std::string_view text) {
        // Reads only one digit after "%", so "%12" counts as %1; for example "%2 %1" gives bits 1
        // and 2, that is 6.
        unsigned found = 0;
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found |= 1u << (text[i + 1] - '0');
        return found;
    }

    void CheckPlaceholders(const EntryRule& rule) {
        const lang::ModuleEntry e = Entry(rule.key);
        if (!e.HasText()) return;
        const int keyLine = KeyLineOf(lines_, rule.key);
        // For an entry that is not a block, only its first line is read, so placeholders on
        // further lines are not looked at.
        const size_t readLines = rule.block ? e.lines.size() : 1;
        unsigned formatted = 0;  // placeholders of the text that is formatted as one
        for (size_t i = 0; i < readLines; ++i) {
            const int allowed = i == 0 ? rule.firstLinePlaceholders : rule.otherLinePlaceholders;
            const unsigned found = PlaceholdersIn(e.lines[i]);
            for (int n = 1; n <= 9; ++n) {
                if (!(found & (1u << n))) continue;
                // For ProgDescr0, which takes only %1 on every line, a %2 on any line is reported
                // there.
                if (n > allowed)
                    Report(keyLine + 1 + static_cast<int>(i),
                           Bracketed(rule.key) + " holds %" + std::to_string(n) +
                               (allowed == 0 ? ", but this line takes no placeholder"
                                             : ", but this line takes only %1 to %" + std::to_string(allowed)));
            }
            // Further lines of a block that take no placeholders are shown unformatted, so their
            // "%n" stays out of the gap check; PreLicence is such a block.
            if (i == 0 || rule.otherLinePlaceholders > 0) formatted |= found;
        }
        // The installer replaces %1, then %2, ... and stops at the first number
        // that the text lacks.
        for (int n = 2; n <= 4; ++n) {
            // Only %2 to %4 are checked, and each n is reported once, naming its lowest missing
            // number: %3 alone gives one report, about %1.
            if (!(formatted & (1u << n))) continue;
            for (int m = 1; m < n; ++m) {
                if (formatted & (1u << m)) continue;
                // Gap problems are reported on the key line.
                Report(keyLine, Bracketed(rule.key) + " holds %" + std::to_string(n) + " but not %" +
                                    std::to_string(m) + ", so %" + std::to_string(n) +
                                    " would be shown as it stands");
                break;
            }
        }
    }

    void CheckCodePage() {
        std::optional<int32_t> charset, lcid;
        // A value that ParseModuleInteger cannot read leaves the optional empty.
        if (const auto e = Entry("LangCharSet"); e.HasText()) charset = lang::ParseModuleInteger(e.FirstLine());
        if (const auto e = Entry("LangCode"); e.HasText()) lcid = lang::ParseModuleInteger(e.FirstLine());
        const std::optional<int> codePage = ModuleCodePage(charset, lcid);
        // The Decoder's constructor throws std::runtime_error when iconv does not know the code
        // page; nothing here catches it, so the exception leaves CheckModule.
        if (codePage) decoder_.emplace(*codePage);
        if (!decoder_) {
            Report("cannot tell the module's code page: neither LangCharSet nor the first LangCode "
                   "names a known one, so the text was not checked");
            return;
        }
        // The file ends at Ctrl-Z; each line that does not decode is reported
        // once.  Each line is decoded on its own (no code page has LF inside a
        // character), so the time grows with the file's size however many
        // lines are bad.
        std::string_view text = bytes_.substr(0, bytes_.find('\x1A'));
        int lineIndex = 0;
        for (size_t start = 0; start < text.size(); ++lineIndex) {
            // A last line without LF ends where the text ends; a CR before an LF stays in the
            // line.
            const size_t end = std::min(text.find('\n', start), text.size());
            const Decoded d = (*decoder_)(text.substr(start, end - start));
            if (!d.ok) {
                char hex[8];
                // The byte shown is the one iconv stopped at, so for a multi-byte character cut
                // off at the line's end it is that character's first byte.
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[start + d.badOffset]));
                Report(lineIndex, std::string("byte ") + hex + " does not decode in Windows code page " +
                                      std::to_string(decoder_->codePage()));
            }
            // Steps past the LF; after a final LF, start equals the size and the loop ends.
            start = end + 1;
        }
    }

    // The key word of a key line as characters (bytes when the code page is
    // unknown or the word does not decode).
    std::u32string KeyWord(std::string_view word) const {
        if (decoder_) {
            Decoded d = (*decoder_)(word);
            // A word that does not decode falls through to bytes, one char32_t per byte.
            if (d.ok) return d.text;
        }
        std::u32string out;
        for (char c : word) out.push_back(static_cast<unsigned char>(c));
        return out;
    }

    // Same length, every ASCII letter equal but for case, and a few non-ASCII
    // characters in between standing for Latin ones.
    static bool LooksLike(const std::u32string& word, std::string_view key) {
        // Compares decoded characters, so a multi-byte look-alike takes one position, as its Latin
        // letter does.
        if (word.size() != key.size()) return false;
        int foreign = 0, ascii = 0;
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i] >= 0x80) {
                ++foreign;
            } else if (LowerAscii(word[i]) != LowerAscii(static_cast<unsigned char>(key[i]))) {
                return false;
            } else {
                ++ascii;
            }
        }
        // For example, one non-ASCII character among seven matching ASCII letters looks like an
        // eight-letter key; three or more foreign characters never do.
        return foreign > 0 && foreign <= 2 && ascii > foreign;
    }

    void CheckKeySpelling() {
        for (size_t i = 0; i < lines_.size(); ++i) {
            const std::string& line = lines_[i];
            // Only lines that begin with "[" and hold a "]" are looked at.
            if (line.empty() || line[0] != '[') continue;
            const size_t close = line.find(']');
            if (close == std::string::npos) continue;
            const std::string_view word = std::string_view(line).substr(1, close - 1);
            bool plain = true;
            for (char c : word) plain = plain && static_cast<unsigned char>(c) < 0x80;
            // A misspelled key in plain ASCII is not reported here.
            if (plain) continue;

            const std::u32string chars = KeyWord(word);
            std::string_view meant;
            for (const auto& rules :
                 {IdentityEntries(), InstallerTextEntries(), UninstallerTextEntries()})
                for (const EntryRule& rule : rules)
                    if (meant.empty() && LooksLike(chars, rule.key)) meant = rule.key;
            if (!meant.empty())
                Report(static_cast<int>(i), "key [" + Utf8(chars) + "] is " + Bracketed(meant) +
                                                " written with a non-ASCII look-alike letter: the "
                                                "installer never finds it; type the key in ASCII");
            else
                Report(static_cast<int>(i), "key [" + Utf8(chars) + "] is not plain ASCII");
        }
    }

    std::string_view bytes_;
    Lines lines_;
    // Empty until CheckCodePage finds a code page that a Decoder can be built for.
    std::optional<Decoder> decoder_;  // for the module's code page, once it is known
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckModule(std::string_view bytes) { return Checker(bytes).Run(); }

}  // namespace kelo::lngcheck
