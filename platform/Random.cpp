#include "platform/Random.hpp"

// The linear congruential generator of the C standard's portable rand example: its high bits
// give 15-bit results, whatever the C library's own rand does.
namespace {
constexpr std::uint32_t multiplier = 1103515245u;
constexpr std::uint32_t increment = 12345u;
}

std::uint32_t Random::state = 1;

void Random::seed(std::uint32_t seed)
{
    state = seed;
}

int Random::draw()
{
    state = state * multiplier + increment;
    return static_cast<int>((state / 65536u) % 32768u);
}
