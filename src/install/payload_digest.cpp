/*
 * Checks payload bytes against the build's digest table. Crc32 computes the checksum with lookup
 * tables built at compile time. FindPayloadDigest scans the table line by line for a type and
 * name. MatchesPayloadDigest requires both the recorded size and the CRC to agree.
 */
#include "install/payload_digest.h"

#include <array>
#include <charconv>

namespace kelo::install {
namespace {

// Eight tables of 256 entries, made once at compile time: the CRC advances
// eight bytes per step ("slicing by eight"), which keeps checking the
// payload well below the time that writing it takes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight shift-and-conditional-xor steps with the reflected polynomial give the CRC of one
        // byte value, which fills t[0].
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr CrcTables kCrc = MakeCrcTables();

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// Tab and carriage return count as blanks, so a table with CRLF line ends still parses: the "\r"
// left by splitting at "\n" is skipped.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next blank-separated word of `line`, taken off its front.
std::string_view NextWord(std::string_view& line) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string_view word = line.substr(start, end - start);
    // Only the text up to the end of the word is removed, and the next call skips the blanks that
    // follow it.
    line.remove_prefix(end);
    return word;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& out, int base) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    // The whole word must be consumed: "12x" fails, and so does a value too large for `out`.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

uint32_t Crc32(const void* data, std::size_t size, uint32_t crc) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Inverting on entry and on exit lets a crc of 0 start a fresh sum, while an earlier result
    // passed back continues it.
    uint32_t c = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        // The first four bytes are combined little-endian with the running CRC, and the last four
        // are looked up on their own.
        const uint32_t low = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                  uint32_t(p[3]) << 24);
        c = kCrc[7][low & 0xFF] ^ kCrc[6][(low >> 8) & 0xFF] ^ kCrc[5][(low >> 16) & 0xFF] ^
            kCrc[4][low >> 24] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    // The remaining zero to seven bytes take the one-byte-at-a-time path.
    for (; size > 0; --size, ++p) c = kCrc[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::optional<PayloadDigest> FindPayloadDigest(std::string_view table, std::string_view type,
                                               std::string_view name) {
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);

        const std::string_view lineType = NextWord(line);
        const std::string_view lineName = NextWord(line);
        // Blank lines are skipped. The first line whose type and name match decides, so any later
        // duplicate is never read.
        if (lineType.empty() || !SameIgnoringCase(lineType, type) ||
            !SameIgnoringCase(lineName, name))
            continue;
        PayloadDigest digest;
        const std::string_view size = NextWord(line);
        const std::string_view crc = NextWord(line);
        // The CRC must be exactly eight hex digits and nothing may follow it; "EXE SETUP 1024
        // 0A1B2C3D" passes.
        if (ParseWhole(size, digest.size, 10) && crc.size() == 8 && ParseWhole(crc, digest.crc, 16) &&
            NextWord(line).empty())
            return digest;
        return std::nullopt;  // the resource's own line is damaged: nothing vouches for it
    }
    return std::nullopt;
}

bool MatchesPayloadDigest(std::string_view table, std::string_view type, std::string_view name,
                          const void* bytes, std::size_t size) {
    const std::optional<PayloadDigest> digest = FindPayloadDigest(table, type, name);
    // A resource without a line never matches, not even with zero bytes.
    return digest && digest->size == size && digest->crc == Crc32(bytes, size);
}

}  // namespace kelo::install
