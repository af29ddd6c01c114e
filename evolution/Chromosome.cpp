#include "evolution/Chromosome.hpp"

#include "platform/Random.hpp"

#include <cstddef>

namespace {
// A gene is a draw's remainder by 200 in tenths, shifted down by 10: the 200 values -10.0, -9.9,
// ..., 9.9. The 32768 possible draws are not a multiple of 200, so the remainders 0..167 come up
// a little more often than the rest; the slight bias is accepted.
constexpr int geneValueCount = 200;
constexpr double geneStepsPerUnit = 10.0;
constexpr double geneOffset = 10.0;
}

Chromosome::Chromosome(int geneCount, Random& random)
{
    genes.reserve(static_cast<std::size_t>(geneCount));
    // Called before any derived part exists, so this is always the plain rule below.
    for (int i = 0; i < geneCount; ++i)
        genes.push_back(randomGene(random));
}

double Chromosome::randomGene(Random& random)
{
    return (random.draw() % geneValueCount) / geneStepsPerUnit - geneOffset;
}
