/*
 * Checks CompareIdentities, which takes two optional folder identities (how each was read, a
 * volume number and a 16-byte id) and answers Same, Different or Unknown. Same or Different comes
 * only when both identities exist, were read the same way, and have a nonzero volume and a nonzero
 * id; every other case gives Unknown, which leaves the decision to the paths. Each case is checked
 * in both argument orders.
 */
#include "install/same_folder.h"

#include <gtest/gtest.h>

namespace kelo::install {
namespace {

using Source = FolderIdentity::Source;

// Only the first and last id bytes are set, so any two identities built here differ in at most
// those two bytes, plus the volume and the source.
FolderIdentity Identity(Source source, uint64_t volume, uint8_t low, uint8_t high = 0) {
    FolderIdentity identity;
    identity.source = source;
    identity.volume = volume;
    identity.id[0] = low;
    identity.id[15] = high;  // beyond the 64-bit index: only FILE_ID_INFO tells these apart
    return identity;
}

// Identities decide only when both were read alike and neither is zero;
// otherwise the paths decide (Unknown).
TEST(CompareIdentities, DecideOnlyOnTrustworthyIdentities) {
    // Shorthand for identities read through FILE_ID_INFO, the source used by most cases.
    const auto id = [](uint64_t volume, uint8_t low, uint8_t high = 0) {
        return Identity(Source::FileIdInfo, volume, low, high);
    };
    struct Case {
        const char* what;
        std::optional<FolderIdentity> a, b;
        Sameness expected;
    } cases[] = {
        {"one folder", id(7, 1), id(7, 1), Sameness::Same},
        {"another folder", id(7, 1), id(7, 2), Sameness::Different},
        {"another volume", id(7, 1), id(8, 1), Sameness::Different},
        {"ids that differ in their high bytes (ReFS)", id(7, 1, 1), id(7, 1, 2), Sameness::Different},
        {"a zero id (a redirector)", id(7, 0), id(7, 0), Sameness::Unknown},
        {"a zero volume", id(0, 1), id(0, 1), Sameness::Unknown},
        {"one of them zero", id(7, 1), id(7, 0), Sameness::Unknown},
        {"read two ways", id(7, 1), Identity(Source::FileIndex, 7, 1), Sameness::Unknown},
        {"file indexes", Identity(Source::FileIndex, 7, 1), Identity(Source::FileIndex, 7, 1), Sameness::Same},
        {"a folder that does not exist", id(7, 1), std::nullopt, Sameness::Unknown},
    };
    // Checking both orders catches a comparison that looks at only its first argument, for example
    // whether it is zero or present.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareIdentities(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(CompareIdentities(c.b, c.a), c.expected) << c.what << ", the other way round";
    }
}

}  // namespace
}  // namespace kelo::install
