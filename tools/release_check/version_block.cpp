/*
 * Walks a version resource block node by node, each read by ReadNode within its parent's bounds,
 * to find a value by backslash path, and decodes the FileVersion string of the first translation
 * to UTF-8. QueryVersionValue descends one path segment at a time through Child; FileVersionOf
 * uses it twice, first for the translation list, then for the FileVersion sub-block that list
 * selects.
 */
#include "version_block.h"

#include <cstdint>

namespace kelo::release {
namespace {

// No bound check: each caller first ensures two bytes remain at `at`.
std::uint32_t Word(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}

// Rounds up to a multiple of 4: 6 gives 8, 8 stays 8.
std::size_t Aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// One node of the block: wLength, wValueLength, wType, the key (UTF-16,
// zero-terminated), padding to 32 bits, the value, padding, the children.
struct Node {
    std::size_t start = 0;
    std::size_t end = 0;  // start + wLength, inside the block
    // Counts UTF-16 units when text is set, bytes otherwise.
    std::uint32_t valueLength = 0;
    bool text = false;
    std::u16string key;
    std::size_t value = 0;     // offset of the value
    std::size_t children = 0;  // offset of the first child
};

// A node never reaches past `limit`, so it lies inside its parent. Key "VS_VERSION_INFO" (15 units
// and terminator) ends at 38, the value starts at 40, and a 52-byte binary value puts the children
// at 92. Offsets past the node's end are clamped to it.
std::optional<Node> ReadNode(std::string_view block, std::size_t start, std::size_t limit) {
    if (limit > block.size() || start > limit || limit - start < 6) return std::nullopt;
    Node node;
    node.start = start;
    const std::uint32_t length = Word(block, start);
    if (length < 6 || length > limit - start) return std::nullopt;
    node.end = start + length;
    node.valueLength = Word(block, start + 2);
    node.text = Word(block, start + 4) == 1;
    std::size_t at = start + 6;
    for (;;) {
        if (node.end - at < 2) return std::nullopt;  // a key without its terminator
        const auto unit = static_cast<char16_t>(Word(block, at));
        at += 2;
        if (unit == 0) break;
        node.key += unit;
    }
    node.value = Aligned(at);
    const std::size_t valueBytes = node.text ? std::size_t{node.valueLength} * 2 : node.valueLength;
    if (node.value > node.end) node.value = node.end;
    node.children = Aligned(std::min(node.value + valueBytes, node.end));
    return node;
}

// ASCII letters match in either case; each byte of `name` is widened to one UTF-16 unit.
bool SameKey(const std::u16string& key, std::string_view name) {
    if (key.size() != name.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char16_t a = key[i];
        char16_t b = static_cast<unsigned char>(name[i]);
        if (a >= u'A' && a <= u'Z') a += 32;
        if (b >= u'A' && b <= u'Z') b += 32;
        if (a != b) return false;
    }
    return true;
}

std::optional<Node> Child(std::string_view block, const Node& parent, std::string_view name) {
    std::size_t at = parent.children;
    // Siblings start at 4-byte boundaries and a node is at least 6 bytes, so each step moves
    // forward; a child that does not read ends the search with nothing.
    while (at < parent.end) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) return std::nullopt;
        if (SameKey(child->key, name)) return child;
        at = Aligned(child->end);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<install::BlockValue> QueryVersionValue(std::string_view block, std::string_view path) {
    auto node = ReadNode(block, 0, block.size());
    if (!node) return std::nullopt;
    std::size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '\\') {
            ++at;
            continue;
        }
        // Empty segments are skipped, so "\VarFileInfo\Translation" descends to VarFileInfo, then
        // Translation; an empty path yields the root's value.
        const std::size_t next = std::min(path.find('\\', at), path.size());
        node = Child(block, *node, path.substr(at, next - at));
        if (!node) return std::nullopt;
        at = next;
    }
    return install::BlockValue{node->value, node->valueLength};
}

std::string FileVersionOf(std::string_view block) {
    const auto translations = QueryVersionValue(block, "\\VarFileInfo\\Translation");
    if (!translations) return {};
    const auto first = install::FirstTranslation(block, *translations);
    if (!first) return {};
    const auto value = QueryVersionValue(block, install::FileVersionSubBlock(*first));
    if (!value || value->length == 0) return {};
    // Text up to its terminator, the stated length or the block's end.
    std::string text;
    std::size_t at = static_cast<std::size_t>(value->offset);
    for (std::uint64_t i = 0; i < value->length && block.size() >= 2 && at <= block.size() - 2; ++i, at += 2) {
        char32_t c = static_cast<char16_t>(Word(block, at));
        if (c == 0) break;
        // A high surrogate followed by a low one is combined, D83D DE00 giving 0x1F600, and both
        // units count against the length; any other unit is encoded alone.
        if (c >= 0xD800 && c < 0xDC00 && at + 4 <= block.size()) {
            const char32_t low = static_cast<char16_t>(Word(block, at + 2));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
                ++i;
            }
        }
        AppendUtf8(text, c);
    }
    return text;
}

}  // namespace kelo::release
