// The process-wide pseudo-random generator: seeded once from the clock at
// process start, drawn from for temporary file names.
#pragma once

#include <cstdint>

namespace kelo::platform {

void SeedRandomFromClock();
void SeedRandom(uint32_t seed);
// A number in [0, bound); bound must be positive.
uint32_t RandomBelow(uint32_t bound);

}  // namespace kelo::platform
