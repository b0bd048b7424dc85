/*
 * Reads a PE image's headers straight from its bytes into an Image (format, the resource
 * directory's RVA and size, the section table), then maps RVAs to file offsets through the
 * sections to walk the resource tree. Every read goes through Read16 or Read32, which return
 * nothing rather than read past the end, so a truncated file gives NotPe or no resource. Directory
 * and entry offsets are relative to the resource area's slice, while a data entry's RVA is mapped
 * through the whole image again. Each public function parses the headers afresh; nothing is kept
 * between calls.
 */
#include "pe_image.h"

#include <cstdint>
#include <vector>

namespace kelo::release {
namespace {

// Little-endian; the bound is tested as size minus at so a huge offset cannot wrap the sum, and an
// offset at or past the end gives nothing.
std::optional<std::uint32_t> Read16(std::string_view bytes, std::uint64_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}

std::optional<std::uint32_t> Read32(std::string_view bytes, std::uint64_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // p[3] is widened to uint32 before its shift: shifted as the int it promotes to, a byte of
    // 0x80 or more would overflow.
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t{p[3]} << 24;
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

struct Image {
    PeFormat format = PeFormat::NotPe;
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::vector<Section> sections;
};

constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kRtVersion = 16;

// Checks MZ, follows the offset at 0x3C to the PE signature, then reads NumberOfSections (+2) and
// SizeOfOptionalHeader (+16) of the COFF header; the optional header starts 20 bytes after it.
// With the signature at 0x80: COFF at 0x84, optional header at 0x98.
Image ReadHeaders(std::string_view file) {
    Image image;
    if (file.substr(0, 2) != "MZ") return image;
    const auto peOffset = Read32(file, 0x3C);
    // The offset is clamped so substr gets a valid position (it throws past the end) and an
    // out-of-range offset just compares unequal.
    if (!peOffset || file.substr(std::min<std::size_t>(*peOffset, file.size()), 4) != std::string_view("PE\0\0", 4))
        return image;
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto sectionCount = Read16(file, coff + 2);
    const auto optionalSize = Read16(file, coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = Read16(file, optional);
    if (!sectionCount || !optionalSize || !magic) return image;
    std::uint64_t directories = 0;
    if (*magic == 0x10B) {
        image.format = PeFormat::Pe32;
        directories = 96;
    } else if (*magic == 0x20B) {
        image.format = PeFormat::Pe32Plus;
        directories = 112;
    } else {
        return image;
    }
    // The optional header must hold what its magic promises.
    if (*optionalSize < directories) {
        image.format = PeFormat::NotPe;
        return image;
    }
    // The data directories start 96 or 112 bytes in, and their 32-bit count sits in the 4 bytes
    // just before them.
    const auto directoryCount = Read32(file, optional + directories - 4);
    // Directories are 8 bytes (RVA, size), so the resource one lies 16 bytes in: 0x108 for a PE32
    // optional header at 0x98. Unless the count includes it and it fits the stated header size,
    // RVA and size stay 0 and no resource is found.
    const std::uint64_t resourceEntry = optional + directories + 8 * kResourceDirectoryIndex;
    if (directoryCount && *directoryCount > kResourceDirectoryIndex && resourceEntry + 8 <= optional + *optionalSize) {
        image.resourceRva = Read32(file, resourceEntry).value_or(0);
        image.resourceSize = Read32(file, resourceEntry + 4).value_or(0);
    }
    // The table follows the optional header at its stated size; each 40-byte header has
    // VirtualSize, VirtualAddress, SizeOfRawData and PointerToRawData at +8, +12, +16 and +20.
    const std::uint64_t table = optional + *optionalSize;
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t at = table + 40ull * i;
        const auto vsize = Read32(file, at + 8), va = Read32(file, at + 12);
        const auto rsize = Read32(file, at + 16), raw = Read32(file, at + 20);
        if (!vsize || !va || !rsize || !raw) {
            image.format = PeFormat::NotPe;  // a section table cut off by the file's end
            return image;
        }
        image.sections.push_back({*va, *vsize, *rsize, *raw});
    }
    return image;
}

// The file offset of `size` bytes at `rva`, when they lie in one section's
// raw data inside the file.
std::optional<std::uint64_t> FileOffset(const Image& image, std::string_view file, std::uint32_t rva,
                                        std::uint32_t size) {
    // Takes the first section in table order that starts at or below rva and whose raw data holds
    // all `size` bytes; VirtualSize is not consulted. Section at 0x3000 with raw data at 0x2400:
    // rva 0x3100 gives 0x2500. If that data runs past the file's end, later sections are not
    // tried.
    for (const Section& s : image.sections) {
        if (rva < s.virtualAddress) continue;
        const std::uint64_t into = rva - s.virtualAddress;
        if (into + size > s.rawSize) continue;
        const std::uint64_t at = s.rawOffset + into;
        if (at + size > file.size()) return std::nullopt;
        return at;
    }
    return std::nullopt;
}

constexpr std::uint32_t kHighBit = 0x80000000u;

// True when the entry's first word names the string `wanted`: a counted
// UTF-16 string in the resource data, compared without regard to ASCII case.
bool NamesString(std::string_view resources, std::uint32_t nameWord, std::string_view wanted) {
    // The low 31 bits are the string's offset in the resource data, where a 16-bit count of UTF-16
    // units precedes the units; an ID entry never matches.
    if (!(nameWord & kHighBit)) return false;
    const std::uint64_t at = nameWord & ~kHighBit;
    const auto length = Read16(resources, at);
    if (!length || *length != wanted.size()) return false;
    for (std::uint32_t i = 0; i < *length; ++i) {
        auto unit = Read16(resources, at + 2 + 2ull * i);
        if (!unit) return false;
        auto c = static_cast<unsigned char>(wanted[i]);
        std::uint32_t u = *unit;
        if (u >= 'a' && u <= 'z') u -= 32;
        if (c >= 'a' && c <= 'z') c -= 32;
        if (u != c) return false;
    }
    return true;
}

// The first entry of a resource directory at `directory` (offset in the
// resource data) whose name `matches` accepts; the entry's second word: a
// subdirectory (high bit) or a data entry.  The tree is walked to a fixed
// depth, so a directory that points back at another cannot loop.
template <typename Match>
std::optional<std::uint32_t> FindEntry(std::string_view resources, std::uint32_t directory, Match matches) {
    // A directory is 16 bytes with the named and ID entry counts at +12 and +14, followed by
    // 8-byte entries; an entry cut off by the data's end ends the search with nothing.
    const auto named = Read16(resources, std::uint64_t{directory} + 12);
    const auto ids = Read16(resources, std::uint64_t{directory} + 14);
    if (!named || !ids) return std::nullopt;
    const std::uint32_t count = *named + *ids;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t{directory} + 16 + 8ull * i;
        const auto name = Read32(resources, at);
        const auto target = Read32(resources, at + 4);
        if (!name || !target) return std::nullopt;
        if (matches(*name)) return *target;
    }
    return std::nullopt;
}

// The entry with the ID `id`, or the directory's first entry without one.
std::optional<std::uint32_t> DirectoryEntry(std::string_view resources, std::uint32_t directory,
                                            std::optional<std::uint32_t> id) {
    // An ID entry's name word is the ID with the high bit clear, so a string-named entry never
    // equals it.
    return FindEntry(resources, directory, [&](std::uint32_t name) { return !id || name == *id; });
}

std::optional<std::string_view> ResourceSection(const Image& image, std::string_view file) {
    if (image.format == PeFormat::NotPe || image.resourceRva == 0 || image.resourceSize == 0)
        return std::nullopt;
    // The whole resource area must lie in one section's raw data.
    const auto base = FileOffset(image, file, image.resourceRva, image.resourceSize);
    if (!base) return std::nullopt;
    return file.substr(*base, image.resourceSize);
}

// The data of the first language under a name's directory entry.
std::optional<std::string_view> FirstLanguageData(const Image& image, std::string_view file,
                                                  std::string_view resources, std::optional<std::uint32_t> name) {
    // The first language entry must be a data entry whose first two words are the data's RVA and
    // size; that RVA counts from the image base, hence FileOffset over the whole file.
    if (!name || !(*name & kHighBit)) return std::nullopt;
    const auto language = DirectoryEntry(resources, *name & ~kHighBit, std::nullopt);
    if (!language || (*language & kHighBit)) return std::nullopt;
    const auto dataRva = Read32(resources, *language);
    const auto dataSize = Read32(resources, std::uint64_t{*language} + 4);
    if (!dataRva || !dataSize) return std::nullopt;
    const auto data = FileOffset(image, file, *dataRva, *dataSize);
    if (!data) return std::nullopt;
    return file.substr(*data, *dataSize);
}

}  // namespace

PeFormat PeFormatOf(std::string_view file) { return ReadHeaders(file).format; }

std::optional<std::string_view> VersionResource(std::string_view file) {
    const Image image = ReadHeaders(file);
    const auto resources = ResourceSection(image, file);
    if (!resources) return std::nullopt;
    // type RT_VERSION, then name 1 (or the first), then the first language
    const auto type = DirectoryEntry(*resources, 0, kRtVersion);
    if (!type || !(*type & kHighBit)) return std::nullopt;
    auto name = DirectoryEntry(*resources, *type & ~kHighBit, 1u);
    if (!name) name = DirectoryEntry(*resources, *type & ~kHighBit, std::nullopt);
    return FirstLanguageData(image, file, *resources, name);
}

std::optional<std::string_view> NamedResource(std::string_view file, std::string_view typeName,
                                              std::string_view name) {
    const Image image = ReadHeaders(file);
    const auto resources = ResourceSection(image, file);
    if (!resources) return std::nullopt;
    // Both levels match strings only, so a resource filed under a numeric type or name ID is not
    // found.
    const auto type = FindEntry(*resources, 0, [&](std::uint32_t n) { return NamesString(*resources, n, typeName); });
    if (!type || !(*type & kHighBit)) return std::nullopt;
    const auto entry =
        FindEntry(*resources, *type & ~kHighBit, [&](std::uint32_t n) { return NamesString(*resources, n, name); });
    return FirstLanguageData(image, file, *resources, entry);
}

}  // namespace kelo::release
