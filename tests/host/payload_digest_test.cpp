#include "install/payload_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::install {
namespace {

// The CRC one bit at a time, straight from the polynomial: the reference
// that the table-driven version must agree with.
uint32_t BitwiseCrc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

uint32_t Crc(const std::string& s) { return Crc32(s.data(), s.size()); }

TEST(Crc32, KnownValues) {
    EXPECT_EQ(Crc(""), 0u);
    EXPECT_EQ(Crc("a"), 0xE8B7BE43u);
    EXPECT_EQ(Crc("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Every length around the eight-byte steps, every byte value, and the data
// fed in two pieces at every split.
TEST(Crc32, AgreesWithTheBitwiseCrcForEveryLengthAndSplit) {
    std::string data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>((i * 167 + 13) & 0xFF));
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string part = data.substr(0, length);
        EXPECT_EQ(Crc(part), BitwiseCrc32(part)) << length;
    }
    EXPECT_EQ(Crc(data), BitwiseCrc32(data));
    for (std::size_t split = 0; split <= data.size(); ++split) {
        const uint32_t first = Crc32(data.data(), split);
        EXPECT_EQ(Crc32(data.data() + split, data.size() - split, first), BitwiseCrc32(data)) << split;
    }
}

TEST(PayloadDigestTable, FindsALineByTypeAndNameWithoutRegardToCase) {
    const std::string table =
        "EXE KELO 351744 1a2b3c4d\n"
        "LNG SIMPLIFIED_CHINESE 16156 CBF43926\r\n"
        "3BS KEAC 5179331 00000001\n";
    struct Case {
        const char* type;
        const char* name;
        bool found;
        uint64_t size;
        uint32_t crc;
    } cases[] = {
        {"exe", "Kelo", true, 351744, 0x1A2B3C4D},
        {"EXE", "KELO", true, 351744, 0x1A2B3C4D},
        {"lng", "Simplified_Chinese", true, 16156, 0xCBF43926},  // a CR LF line
        {"3bs", "keac", true, 5179331, 1},
        {"dll", "Kelo", false, 0, 0},   // the name under another type
        {"exe", "Kel", false, 0, 0},    // a prefix of a name
        {"exe", "KELO2", false, 0, 0},
        {"", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        const auto digest = FindPayloadDigest(table, c.type, c.name);
        ASSERT_EQ(digest.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(digest->size, c.size);
        EXPECT_EQ(digest->crc, c.crc);
    }
}

// A damaged line vouches for nothing: the file is then not installed.
TEST(PayloadDigestTable, ADamagedLineGivesNoDigest) {
    for (const char* line : {
             "EXE KELO 351744\n",              // no CRC
             "EXE KELO 351744 1a2b3c4\n",      // seven digits
             "EXE KELO 351744 1a2b3c4g\n",     // not hexadecimal
             "EXE KELO -1 1a2b3c4d\n",         // no size
             "EXE KELO 35174x 1a2b3c4d\n",
             "EXE KELO 351744 1a2b3c4d extra\n",
             "EXE KELO 351744 +a2b3c4d\n",
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(FindPayloadDigest(line, "exe", "kelo").has_value());
    }
    EXPECT_FALSE(FindPayloadDigest("", "exe", "kelo").has_value());
}

TEST(PayloadDigestTable, BytesMatchOnlyWithTheirSizeAndCrc) {
    const std::string bytes = "123456789";
    const std::string table = "EXE GOOD 9 cbf43926\nEXE SHORT 8 cbf43926\nEXE OTHER 9 cbf43927\n";
    EXPECT_TRUE(MatchesPayloadDigest(table, "exe", "good", bytes.data(), bytes.size()));
    EXPECT_FALSE(MatchesPayloadDigest(table, "exe", "short", bytes.data(), bytes.size()));
    EXPECT_FALSE(MatchesPayloadDigest(table, "exe", "other", bytes.data(), bytes.size()));
    EXPECT_FALSE(MatchesPayloadDigest(table, "exe", "absent", bytes.data(), bytes.size()));
    std::string damaged = bytes;
    damaged[4] ^= 0x01;  // one flipped bit
    EXPECT_FALSE(MatchesPayloadDigest(table, "exe", "good", damaged.data(), damaged.size()));
}

}  // namespace
}  // namespace kelo::install
