/*
 * Looks up payload resources in the running executable's own module. FindPayload returns pointers
 * into the loaded image, and IsIntact and RecordedDigest check against the digest table fetched
 * once from that same module.
 */
#include "install/payload_resource.h"

#include "install/payload_digest.h"

#include <windows.h>

#include <string_view>

namespace kelo::install {
namespace {

std::optional<PayloadBytes> FindResourceBytes(const char* name, const char* type) {
    // A null name gives the module of the process's executable.
    const HMODULE self = ::GetModuleHandleA(nullptr);
    const HRSRC found = ::FindResourceA(self, name, type);
    if (!found) return std::nullopt;
    const HGLOBAL loaded = ::LoadResource(self, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(self, found);
    // An empty resource still counts as found, with size zero, even when no pointer is obtained.
    if (!bytes && size != 0) return std::nullopt;
    return PayloadBytes{static_cast<const char*>(bytes), size};
}

// The table stays where the module keeps it: looked up once.
std::optional<std::string_view> DigestTable() {
    // The static is set on the first call only, so a table that is missing then stays missing for
    // the rest of the run.
    static const std::optional<PayloadBytes> table =
        FindResourceBytes(kPayloadDigestName, kPayloadDigestType);
    if (!table) return std::nullopt;
    return std::string_view(table->data, table->size);
}

}  // namespace

std::optional<PayloadBytes> FindPayload(const std::string& name, const std::string& type) {
    return FindResourceBytes(name.c_str(), type.c_str());
}

bool IsIntact(const std::string& name, const std::string& type, PayloadBytes bytes) {
    const std::optional<std::string_view> table = DigestTable();
    if (!table) return false;
    return MatchesPayloadDigest(*table, type, name, bytes.data, bytes.size);
}

std::optional<PayloadDigest> RecordedDigest(const std::string& name, const std::string& type) {
    const std::optional<std::string_view> table = DigestTable();
    if (!table) return std::nullopt;
    return FindPayloadDigest(*table, type, name);
}

}  // namespace kelo::install
