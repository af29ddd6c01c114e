#include "platform/Random.hpp"

// The linear congruential generator of the C standard's portable rand example: its high bits
// give 15-bit results, whatever the C library's own rand does.
namespace {
constexpr std::uint32_t multiplier = 1103515245u;
constexpr std::uint32_t increment = 12345u;
}

void Random::seed(std::uint32_t seed)
{
    // Seeds are clock seconds: neighbouring seeds would start neighbouring sequences, so two runs
    // started a second apart would begin almost alike. Mixing the bits first spreads them apart.
    seed ^= seed >> 16;
    seed *= 0x7feb352du;
    seed ^= seed >> 15;
    seed *= 0x846ca68bu;
    seed ^= seed >> 16;
    state = seed;
}

int Random::draw()
{
    state = state * multiplier + increment;
    return static_cast<int>((state / 65536u) % 32768u);
}
