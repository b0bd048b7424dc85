// The payload's digest table, made by the build from the files it embeds and
// carried as a resource of its own: one line per payload resource,
//   TYPE NAME SIZE CRC32
// with type and name as the resource compiler stores them (upper case), the
// size in decimal and the CRC-32 (the one of zlib and gzip) in hexadecimal.
// A payload file is written only when its resource's bytes match its line,
// so a damaged installer never installs damaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelo::install {

// The table's resource: named, of a type that no payload file has.
inline constexpr char kPayloadDigestName[] = "PAYLOAD";
inline constexpr char kPayloadDigestType[] = "DIGEST";

// CRC-32 (reflected polynomial 0xEDB88320), continued from `crc` so that
// data can be fed in pieces; Crc32("123456789") is 0xCBF43926.
uint32_t Crc32(const void* data, std::size_t size, uint32_t crc = 0);

struct PayloadDigest {
    uint64_t size = 0;
    uint32_t crc = 0;
};

// The line of the resource `name` of type `type` (both compared without
// regard to ASCII case, as resource lookup does); nothing when the table has
// no well-formed line for it.
std::optional<PayloadDigest> FindPayloadDigest(std::string_view table, std::string_view type,
                                               std::string_view name);

// True only when the table has a line for the resource and the bytes have
// its size and its CRC-32.
bool MatchesPayloadDigest(std::string_view table, std::string_view type, std::string_view name,
                          const void* bytes, std::size_t size);

}  // namespace kelo::install
