#include "platform/path_helpers.h"


namespace kelo::platform {
namespace {

LeadBytes& SystemTable() {
    static LeadBytes table;
    return table;
}

// Calls visit(index, byte) for the first byte of every character; a lead
// byte at the very end (a cut character) counts as a character of its own.
template <typename Visit>
void ForEachCharacter(const std::string& path, const LeadBytes& lead, Visit visit) {
    for (std::size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        visit(i, byte);
        i += lead.IsLead(byte) && i + 1 < path.size() ? 2 : 1;
    }
}

}  // namespace

LeadBytes LeadBytes::OfCodePage(unsigned codePage) {
    LeadBytes lead;
    auto mark = [&](unsigned first, unsigned last) {
        for (unsigned b = first; b <= last; ++b) lead.Mark(static_cast<unsigned char>(b));
    };
    switch (codePage) {
        case 932:  // Shift-JIS
            mark(0x81, 0x9F);
            mark(0xE0, 0xFC);
            break;
        case 936:  // GBK
        case 949:  // Unified Hangul Code
        case 950:  // Big5
            mark(0x81, 0xFE);
            break;
        default:
            break;
    }
    return lead;
}

const LeadBytes& SystemLeadBytes() { return SystemTable(); }
void UseSystemLeadBytes(const LeadBytes& lead) { SystemTable() = lead; }

std::size_t LastBackslash(const std::string& path, std::size_t end, const LeadBytes& lead) {
    std::size_t last = std::string::npos;
    ForEachCharacter(path, lead, [&](std::size_t i, unsigned char byte) {
        if (i < end && byte == '\\') last = i;
    });
    return last;
}

std::size_t LastBackslash(const std::string& path, const LeadBytes& lead) {
    return LastBackslash(path, path.size(), lead);
}

std::size_t FindBackslash(const std::string& path, std::size_t from, const LeadBytes& lead) {
    std::size_t found = std::string::npos;
    ForEachCharacter(path, lead, [&](std::size_t i, unsigned char byte) {
        if (found == std::string::npos && i >= from && byte == '\\') found = i;
    });
    return found;
}

bool ContainsWord(const std::string& path, const std::string& word, const LeadBytes& lead) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    bool found = word.empty();
    ForEachCharacter(path, lead, [&](std::size_t i, unsigned char) {
        if (found || path.size() - i < word.size()) return;
        // The word is ASCII, so a match covers single-byte characters only.
        std::size_t k = 0;
        while (k < word.size() && lower(path[i + k]) == word[k]) ++k;
        found = k == word.size();
    });
    return found;
}

bool EndsInBackslash(const std::string& path, const LeadBytes& lead) {
    return !path.empty() && LastBackslash(path, lead) == path.size() - 1;
}

void AddBackslash(std::string& path, const LeadBytes& lead) {
    if (!path.empty() && !EndsInBackslash(path, lead)) path += '\\';
}

std::string StripBackslash(const std::string& path, const LeadBytes& lead) {
    std::string copy = path;
    if (EndsInBackslash(copy, lead)) copy.pop_back();
    return copy;
}

std::string TildeName(const std::string& path, const LeadBytes& lead) {
    std::string copy = path;
    // The last character itself is never examined, so a folder path ending in
    // "\" gets its tilde before the folder's own name.
    const std::size_t slash =
        copy.size() >= 2 ? LastBackslash(copy, copy.size() - 1, lead) : std::string::npos;
    if (slash == std::string::npos) return "~" + copy;
    copy.insert(slash + 1, 1, '~');
    return copy;
}

std::string FormatDateStamp(int year, int month, int day) {
    // The year as it is, month and day with at least two digits.
    const auto twoDigits = [](int n) {
        return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
    };
    return std::to_string(year) + twoDigits(month) + twoDigits(day);
}

}  // namespace kelo::platform
