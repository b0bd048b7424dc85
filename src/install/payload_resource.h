// The payload's resources in the installer's own module, and their check
// against the build's digest table (payload_digest.h) before anything of
// them is written.
#pragma once

#include "install/payload_digest.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kelo::install {

// A resource's bytes where the module keeps them (valid while it is loaded).
struct PayloadBytes {
    const char* data = nullptr;
    std::size_t size = 0;
};

// The resource `name` of type `type`; nothing when the module has none.
std::optional<PayloadBytes> FindPayload(const std::string& name, const std::string& type);

// True when the module's digest table has the resource's line and the bytes
// match it; false for damaged bytes, for a resource the table does not name
// and when the table itself is missing.
bool IsIntact(const std::string& name, const std::string& type, PayloadBytes bytes);

// The size and CRC-32 that the digest table records for the resource;
// nothing when the table or its line is missing.
std::optional<PayloadDigest> RecordedDigest(const std::string& name, const std::string& type);

}  // namespace kelo::install
