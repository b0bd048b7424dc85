// Fuzz target: the version readers' work on bytes of files that may be
// damaged.  The input is read three ways:
//  - as the start of a data bank, for the three header numbers;
//  - as an executable's version block, with the places where Windows said the
//    translation and the FileVersion text lie taken from its first 16 bytes
//    (offsets and lengths of any size, up to 4 GB and past the block's end);
//  - as two FileVersion texts, installed and new, split at the first NUL,
//    for the comparison of dotted versions.
#include "fuzz_check.h"
#include "install/versions.h"

#include <cstring>
#include <string>

using namespace kelo;

namespace {

uint32_t Le32(std::string_view bytes, size_t at) {
    uint32_t n = 0;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        n |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return n;
}

void CheckHeader(std::string_view bytes, install::HeaderField field) {
    const int32_t n = install::HeaderNumber(bytes, field);
    if (bytes.size() < field.offset + field.width) {
        FUZZ_CHECK(n == 0);
        return;
    }
    const uint32_t all = Le32(bytes, field.offset);
    const uint32_t mask = field.width == 4 ? 0xFFFFFFFFu : (1u << (8 * field.width)) - 1;
    FUZZ_CHECK(static_cast<uint32_t>(n) == (all & mask));
}

void CheckVersionBlock(std::string_view input) {
    const install::BlockValue translation{Le32(input, 0), Le32(input, 4)};
    // A length field of all ones stands for a 4 GB value.
    const install::BlockValue text{Le32(input, 8), Le32(input, 12) == 0xFFFFFFFF ? UINT64_MAX : Le32(input, 12)};
    const std::string_view block = input.size() > 16 ? input.substr(16) : std::string_view();

    if (const auto first = install::FirstTranslation(block, translation)) {
        FUZZ_CHECK(translation.offset + 4 <= block.size());
        FUZZ_CHECK(*first == Le32(block, translation.offset));
        const std::string name = install::FileVersionSubBlock(*first);
        FUZZ_CHECK(name.size() == std::strlen("\\StringFileInfo\\12345678\\FileVersion"));
    }
    const std::string version = install::BlockText(block, text);
    FUZZ_CHECK(version.find('\0') == std::string::npos);
    if (!version.empty()) FUZZ_CHECK(block.substr(text.offset, version.size()) == version);
    install::LangVerLine(block);
}

void CheckComparison(std::string_view input) {
    const std::string installed(fuzz::TakeUntil(input, '\0'));
    const std::string fresh(input.substr(0, input.find('\0')));
    // A version is never older than itself.
    FUZZ_CHECK(!install::IsOlderVersion(installed, installed));
    FUZZ_CHECK(!install::CompareExeVersions(installed, installed).older);
    const bool older = install::IsOlderVersion(fresh, installed);
    const install::OlderCheck check = install::CompareExeVersions(fresh, installed);
    FUZZ_CHECK(check.older == (older && !installed.empty() && installed != fresh));
    install::IsOlderVersion(installed, fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    CheckHeader(input, install::kPakVersionField);
    CheckHeader(input, install::kCokVersionField);
    CheckHeader(input, install::k3bsVersionField);
    CheckVersionBlock(input);
    CheckComparison(input);
    return 0;
}
