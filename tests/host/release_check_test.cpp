// The release check's readers of a program's bytes: the PE header, and the
// version block read as the installer reads it through version.dll.
#include "pe_image.h"
#include "release_files.h"
#include "version_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::release {
namespace {

// Writes the low byte first, as the little-endian version-block and PE fields expect: 0x14C
// becomes 0x4C, 0x01. Bits above 16 are dropped.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first: the translation entry 0x04e30419 becomes the bytes 19 04 e3 04.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Pads to a multiple of 4, since a node's value and each child start on a 32-bit boundary.
void Align(std::string& out) {
    while (out.size() % 4) out += '\0';
}
std::string Utf16(std::string_view ascii) {
    std::string out;
    // The unsigned char cast keeps bytes above 0x7F from being sign-extended before Put16 masks
    // them.
    for (char c : ascii) Put16(out, static_cast<unsigned char>(c));
    return out;
}

// One node of a version block: key, value (text or binary), children.
std::string Node(std::string_view key, const std::string& value, bool text, const std::vector<std::string>& children) {
    std::string body;
    // wLength is not known until the children are appended, so it is patched at the end.
    Put16(body, 0);  // wLength, set below
    Put16(body, static_cast<std::uint32_t>(text ? value.size() / 2 + 1 : value.size()));
    Put16(body, text ? 1 : 0);
    body += Utf16(key);
    // The key's terminating zero unit.
    Put16(body, 0);
    Align(body);
    body += value;
    // A text value's terminating zero; Utf16 does not add one.
    if (text) Put16(body, 0);
    for (const std::string& child : children) {
        Align(body);
        body += child;
    }
    // wLength covers the header, key, padding, value and children, but no padding after the last
    // child.
    body[0] = static_cast<char>(body.size() & 0xFF);
    body[1] = static_cast<char>(body.size() >> 8);
    return body;
}
std::string Text(std::string_view key, std::string_view value) { return Node(key, Utf16(value), true, {}); }
// Each entry is a DWORD with the language in the low word and the code page in the high word, so
// 0x04e30419 names the table "041904e3".
std::string Translations(std::vector<std::uint32_t> entries) {
    std::string value;
    for (auto e : entries) Put32(value, e);
    return Node("VarFileInfo", "", false, {Node("Translation", value, false, {})});
}
std::string Block(const std::vector<std::string>& children) {
    // The 52 zero bytes take the place of the root's fixed-size binary value, so only the string
    // tables hold a version.
    return Node("VS_VERSION_INFO", std::string(52, '\0'), false, children);
}

// Two string tables: the one of the first translation is the one read.
const std::string kTwoTables = Block({
    Node("StringFileInfo", "", false,
         {Node("040904b0", "", false, {Text("FileVersion", "1.0.0.1")}),
          Node("041904e3", "", false, {Text("CompanyName", "Q"), Text("FileVersion", "2.8.6.4")})}),
    Translations({0x04e30419, 0x04b00409}),
});

TEST(ReleaseVersionBlock, TheFirstTranslationsFileVersion) {
    // The first translation names 041904e3, whose FileVersion wins even though 040904b0 is the
    // first table in the block.
    EXPECT_EQ(FileVersionOf(kTwoTables), "2.8.6.4");
}

TEST(ReleaseVersionBlock, NoOtherTranslationIsTried) {
    // The first translation names a table that is not there.
    const std::string block = Block({
        Node("StringFileInfo", "", false, {Node("040904b0", "", false, {Text("FileVersion", "1.0")})}),
        Translations({0x04e30419, 0x04b00409}),
    });
    // The second translation names a table that exists, yet the result stays empty.
    EXPECT_EQ(FileVersionOf(block), "");
}

TEST(ReleaseVersionBlock, KeysAreFoundWithoutRegardToCase) {
    const std::string block = Block({
        Node("stringfileinfo", "", false, {Node("041904E3", "", false, {Text("FILEVERSION", "3.1")})}),
        Translations({0x04e30419}),
    });
    // Both the key names and the hex digits of the table name ("E3" against "e3") match regardless
    // of case.
    EXPECT_EQ(FileVersionOf(block), "3.1");
}

TEST(ReleaseVersionBlock, NoTranslationNoVersion) {
    const std::string block = Block({
        Node("StringFileInfo", "", false, {Node("041904e3", "", false, {Text("FileVersion", "2.8.6.4")})}),
    });
    // Without a Translation entry no table is chosen, even when exactly one exists.
    EXPECT_EQ(FileVersionOf(block), "");
}

TEST(ReleaseVersionBlock, EveryCutOfTheBlockIsReadSafely) {
    // A damaged file: the block ends anywhere.  Nothing is read outside it,
    // and only the whole block gives the version.
    for (std::size_t size = 0; size < kTwoTables.size(); ++size) {
        const std::string cut = kTwoTables.substr(0, size);
        const std::string version = FileVersionOf(cut);
        // Each cut may give no version or the right one, but never some other string.
        EXPECT_TRUE(version.empty() || version == "2.8.6.4") << size;
    }
    std::string longer = kTwoTables;
    // A root length of 0xFFFF is larger than the bytes present, so the block is refused outright.
    longer[0] = static_cast<char>(0xFF);  // wLength beyond the block's end
    longer[1] = static_cast<char>(0xFF);
    EXPECT_EQ(FileVersionOf(longer), "");
}

// A PE header and nothing else: MZ, e_lfanew, PE, COFF, optional header.
std::string Header(std::uint32_t magic, std::uint32_t optionalSize, std::uint32_t sections = 0) {
    std::string file = "MZ";
    // Zero-fills up to 0x3C, where e_lfanew lives.
    file.resize(0x3C, '\0');
    // e_lfanew points just past itself, so the PE signature sits at 0x40.
    Put32(file, 0x40);
    file += std::string("PE\0\0", 4);
    Put16(file, 0x14C);
    Put16(file, sections);
    // TimeDateStamp, PointerToSymbolTable and NumberOfSymbols, all zero.
    file += std::string(12, '\0');
    Put16(file, optionalSize);
    // The characteristics are the executable-image and 32-bit-machine flags.
    Put16(file, 0x102);
    Put16(file, magic);
    // The magic already holds 2 of the optional header's bytes. No section headers follow, so any
    // nonzero count points past the end.
    file.resize(file.size() + optionalSize - 2, '\0');
    return file;
}

TEST(ReleasePeImage, Formats) {
    struct Case {
        const char* what;
        std::string file;
        PeFormat format;
    };
    // 0xE0 and 0xF0 are the usual optional header sizes for PE32 and PE32+. 0x107 is the ROM
    // magic. 0x40 is too short for a PE32 header.
    const Case cases[] = {
        {"PE32", Header(0x10B, 0xE0), PeFormat::Pe32},
        {"PE32+", Header(0x20B, 0xF0), PeFormat::Pe32Plus},
        {"a ROM image", Header(0x107, 0xE0), PeFormat::NotPe},
        {"an optional header shorter than its magic says", Header(0x10B, 0x40), PeFormat::NotPe},
        {"a section table past the end", Header(0x10B, 0xE0, 3), PeFormat::NotPe},
        {"MZ alone", "MZ", PeFormat::NotPe},
        {"e_lfanew past the end", Header(0x10B, 0xE0).substr(0, 0x40), PeFormat::NotPe},
        {"text", "MZ is not a program at all, only text that begins with MZ", PeFormat::NotPe},
    };
    for (const Case& c : cases) EXPECT_EQ(PeFormatOf(c.file), c.format) << c.what;
}

TEST(ReleaseFiles, RefusalsByType) {
    struct Case {
        const char* name;
        std::string bytes;
        bool versionRequired;
        std::size_t refusals;
    };
    // keac.3bs has its version byte at offset 6, and kedw.cok a 16-bit version at offset 5. A
    // version-required program without a resource is refused.
    const Case cases[] = {
        {"bass.dll", Header(0x10B, 0xE0), false, 0},
        {"bass.dll", "", false, 1},
        {"bass.dll", "MZ text", false, 1},
        {"Kelo.exe", Header(0x10B, 0xE0), true, 1},      // no version resource
        {"soundon.exe", Header(0x10B, 0xE0), false, 0},  // none needed
        {"keac.3bs", std::string("keac\0\0\x10", 7), false, 0},  // offset 6 is there
        {"keac.3bs", std::string("keac\0\0", 6), false, 1},
        {"kedw.cok", std::string("kedw\0\xBF", 6), false, 1},  // one byte of two
        {"english.lng", "[LangVer]\r\n2860\r\n", false, 0},
        {"english.lng", "[LangVer]\r\nnew\r\n", false, 1},
        {"codes.lng", "0409 english\r\n", false, 0},  // the locale table is never compared
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalsOf(c.name, c.bytes, c.versionRequired).size(), c.refusals) << c.name << " " << c.bytes;
}

TEST(ReleaseFiles, VersionsAsTheInstallerReadsThem) {
    // 0x10 at offset 6 gives 16. For kedw.cok the bytes BF 00 at offset 5 read little-endian as
    // 191.
    EXPECT_EQ(VersionAsInstallerReads("keac.3bs", std::string("keac\0\0\x10", 7)), "16");
    EXPECT_EQ(VersionAsInstallerReads("kedw.cok", std::string("kedw\0\xBF\0", 7)), "191");
    // The section name matches regardless of case, and trailing spaces after it are allowed.
    EXPECT_EQ(VersionAsInstallerReads("english.lng", "[langver]  \r\n2860\r\n"), "2860");
    EXPECT_EQ(VersionAsInstallerReads("codes.lng", "[LangVer]\r\n1\r\n"), "not compared");
    EXPECT_EQ(VersionAsInstallerReads("bass.dll", Header(0x10B, 0xE0)), "not compared");
    // A program that needs a version but has none reads "none", unlike the "not compared" given
    // for types whose versions are never compared.
    EXPECT_EQ(VersionAsInstallerReads("Kelo.exe", Header(0x10B, 0xE0)), "none");
}

}  // namespace
}  // namespace kelo::release
