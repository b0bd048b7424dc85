// Fuzz target: the release check's readers of a program from the release
// folder (tools/release_check).  The input is read as a whole file (its PE
// format, its version resource and a named resource, as the release script
// extracts the digest table) and as a version block on its own.  Whatever is
// found lies inside the input.
#include "fuzz_check.h"
#include "pe_image.h"
#include "version_block.h"

#include <string_view>

using namespace kelo;

namespace {

bool Inside(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.size() <= whole.size() &&
           static_cast<std::size_t>(part.data() - whole.data()) <= whole.size() - part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const release::PeFormat format = release::PeFormatOf(input);
    if (const auto block = release::VersionResource(input)) {
        FUZZ_CHECK(format != release::PeFormat::NotPe);
        FUZZ_CHECK(Inside(*block, input));
        release::FileVersionOf(*block);
    }
    if (const auto table = release::NamedResource(input, "DIGEST", "PAYLOAD")) {
        FUZZ_CHECK(format != release::PeFormat::NotPe);
        FUZZ_CHECK(Inside(*table, input));
    }
    if (const auto value = release::QueryVersionValue(input, "\\VarFileInfo\\Translation"))
        FUZZ_CHECK(value->offset <= input.size());
    release::FileVersionOf(input);
    return 0;
}
