/*
 * Keeps one minstd_rand generator for the process, made on first use. It runs from the engine's
 * default seed until SeedRandom reseeds it.
 */
#include "platform/random.h"

#include <chrono>
#include <random>

namespace kelo::platform {
namespace {

std::minstd_rand& Generator() {
    static std::minstd_rand generator;
    return generator;
}

}  // namespace

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

void SeedRandomFromClock() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // XOR folds the tick count's high half into the low half, so those bits still affect the
    // 32-bit seed.
    SeedRandom(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

uint32_t RandomBelow(uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(Generator());
}

}  // namespace kelo::platform
