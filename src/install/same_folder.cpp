/*
 * Two folder identities decide only when both exist, were read the same way and neither has a zero
 * volume or an all-zero id; any other pair is Unknown.
 */
#include "install/same_folder.h"

#include <algorithm>

namespace kelo::install {
namespace {

bool Trusted(const FolderIdentity& identity) {
    return identity.volume != 0 &&
           std::any_of(identity.id.begin(), identity.id.end(), [](uint8_t b) { return b != 0; });
}

}  // namespace

Sameness CompareIdentities(const std::optional<FolderIdentity>& a, const std::optional<FolderIdentity>& b) {
    if (!a || !b || a->source != b->source || !Trusted(*a) || !Trusted(*b)) return Sameness::Unknown;
    return a->volume == b->volume && a->id == b->id ? Sameness::Same : Sameness::Different;
}

}  // namespace kelo::install
