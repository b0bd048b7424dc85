#include "lang/module_reader.h"

#include <limits>

namespace kelo::lang {
namespace {

constexpr char kCtrlZ = '\x1A';

// Only the 26 ASCII letters fold; every other byte stays as it is.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::string> SplitModuleLines(std::string_view bytes, bool truncated) {
    if (auto end = bytes.find(kCtrlZ); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
        truncated = false;  // the file ends at Ctrl-Z, whatever followed it
    }
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\r') {  // a CR is never part of a line's text
            line.push_back(c);
        }
    }
    // A last line without a break still counts, unless reading stopped inside it.
    bool pending = !bytes.empty() && bytes.back() != '\n';
    if (pending && !truncated) lines.push_back(std::move(line));
    return lines;
}

std::string_view TrimControls(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    size_t last = line.size();
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    return line.substr(first, last - first);
}

bool IntroducesKey(std::string_view line, std::string_view key) {
    if (line.empty() || line[0] != '[') return false;  // blanks before "[" make no key line
    std::string_view t = TrimControls(line);
    if (t.size() < key.size() + 2) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (LowerAscii(t[1 + i]) != LowerAscii(key[i])) return false;
    return t[1 + key.size()] == ']';
}

const std::string& ModuleEntry::FirstLine() const {
    static const std::string kEmpty;
    return lines.empty() ? kEmpty : lines.front();
}

ModuleEntry FindEntry(const std::vector<std::string>& lines, std::string_view key) {
    ModuleEntry entry;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IntroducesKey(lines[i], key)) continue;
        // The first value line is whatever follows the key line, taken as it
        // stands; further lines run up to the first blank one.  An empty first
        // line makes the entry absent, so nothing after it belongs to it.
        if (i + 1 < lines.size()) {
            entry.lines.push_back(lines[i + 1]);
            if (lines[i + 1].empty()) break;
            for (size_t j = i + 2; j < lines.size() && !IsBlankLine(lines[j]); ++j)
                entry.lines.push_back(lines[j]);
        }
        break;  // the first occurrence counts
    }
    return entry;
}

ModuleEntry FindEntry(std::string_view bytes, std::string_view key, bool truncated) {
    return FindEntry(SplitModuleLines(bytes, truncated), key);
}

std::string JoinBlock(const ModuleEntry& entry, bool skipFirstLine) {
    std::string out;
    bool first = true;
    for (size_t i = skipFirstLine ? 1 : 0; i < entry.lines.size(); ++i) {
        if (!first) out += "\r\n";
        out += entry.lines[i];
        first = false;
    }
    return out;
}

std::optional<int32_t> ParseModuleInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return std::nullopt;  // no digits at all

    // Accumulate the magnitude in 64 bits; the range test is on the signed value.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int d = base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) return std::nullopt;  // a blank or any other byte after the digits
        magnitude = magnitude * base + d;
        if (magnitude > kLimit) return std::nullopt;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::vector<std::string_view> SplitBlock(std::string_view block) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = block.find("\r\n", start);
        if (end == std::string_view::npos) {
            pieces.push_back(block.substr(start));
            return pieces;
        }
        pieces.push_back(block.substr(start, end - start));
        start = end + 2;
    }
}

namespace {

template <typename Text>
Text Substitute(Text text, const std::vector<Text>& args) {
    for (size_t n = 1; n <= 4; ++n) {
        const Text placeholder{typename Text::value_type('%'), typename Text::value_type('0' + n)};
        if (text.find(placeholder) == Text::npos) break;
        const Text value = n <= args.size() ? args[n - 1] : Text();
        // Left to right over the text as substituted so far; a replacement is
        // not searched again in this step, but the next step sees it.
        Text out;
        size_t pos = 0;
        for (size_t hit; (hit = text.find(placeholder, pos)) != Text::npos;
             pos = hit + placeholder.size()) {
            out.append(text, pos, hit - pos);
            out += value;
        }
        out.append(text, pos, Text::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace

std::string SubstitutePlaceholders(std::string text, const std::vector<std::string>& args) {
    return Substitute(std::move(text), args);
}

std::wstring SubstitutePlaceholders(std::wstring text, const std::vector<std::wstring>& args) {
    return Substitute(std::move(text), args);
}

}  // namespace kelo::lang
