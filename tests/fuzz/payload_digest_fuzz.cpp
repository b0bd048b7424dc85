// Fuzz target: the payload's digest table, which a damaged download can
// change as much as the files it vouches for.  The input is the table, a NUL
// byte, then the bytes of a file; the file's type and name are the first two
// words of the table's first line (so that lines are found), and also the
// same in another case.
#include "fuzz_check.h"
#include "install/payload_digest.h"

#include <string>

using namespace kelo;

namespace {

std::string Lowered(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string_view Word(std::string_view& line) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return line = {};
    const size_t end = std::min(line.find_first_of(" \t\r\n", start), line.size());
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::AsText(data, size);
    const std::string_view table = fuzz::TakeUntil(input, '\0');
    const std::string_view file = input;

    // The CRC fed in two pieces is the CRC of the whole.
    const uint32_t whole = install::Crc32(file.data(), file.size());
    const size_t half = file.size() / 2;
    FUZZ_CHECK(install::Crc32(file.data() + half, file.size() - half, install::Crc32(file.data(), half)) == whole);

    std::string_view first = table.substr(0, table.find('\n'));
    const std::string_view type = Word(first);
    const std::string_view name = Word(first);
    const auto digest = install::FindPayloadDigest(table, type, name);
    // Type and name are compared without regard to ASCII case.
    const auto lowered = install::FindPayloadDigest(table, Lowered(type), Lowered(name));
    FUZZ_CHECK(digest.has_value() == lowered.has_value());
    if (digest) FUZZ_CHECK(digest->size == lowered->size && digest->crc == lowered->crc);
    // Bytes match only what their own line says.
    const bool matches = install::MatchesPayloadDigest(table, type, name, file.data(), file.size());
    FUZZ_CHECK(matches == (digest && digest->size == file.size() && digest->crc == whole));
    return 0;
}
