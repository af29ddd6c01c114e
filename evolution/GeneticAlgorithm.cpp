#include "evolution/GeneticAlgorithm.hpp"

#include "platform/Random.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {
// Draws are turned into fractions of 1 by dividing by the largest draw, so both 0 and 1 occur.
constexpr double drawScale = static_cast<double>(Random::max);

// Crossover points lie strictly inside a chromosome: a child always takes gene 0 from its first
// parent and the last two genes from its second.
constexpr std::size_t crossoverMargin = 2;
}

int GeneticAlgorithm::eliteCount(std::size_t n, double rate)
{
    int k = static_cast<int>(static_cast<double>(n) * rate);
    // An even elite leaves an even number of places for the children, which come in pairs.
    if (k % 2 != 0)
        ++k;
    return k;
}

void GeneticAlgorithm::epoch()
{
    std::vector<Chromosome*>& members = *population;
    if (members.empty())
        return;

    assert(random && "the algorithm draws from a source");
    const std::size_t n = members.size();
    const std::size_t k = static_cast<std::size_t>(std::clamp(eliteCount(n, elitismRate), 0, static_cast<int>(n)));
    const std::size_t geneCount = members.front()->genes.size();
    const std::size_t childCount = n - k;

    while (offspring.size() < childCount)
        offspring.push_back(std::make_unique<Chromosome>(static_cast<int>(geneCount), *random));
    offspring.resize(childCount);
    for (const auto& buffer : offspring) {
        // Only differs when the population was replaced by one of another length.
        if (buffer->genes.size() != geneCount)
            buffer->genes.resize(geneCount);
    }

    selectElite(static_cast<int>(k));
    computeCumulativeFitness();

    // All children are made before any is copied back, so every parent comes from the old
    // generation.
    for (std::size_t i = 0; i < childCount; i += 2) {
        const int r = random->draw();
        // Fewer than three genes leave no inner point; the children then copy whole parents.
        const int point = geneCount > crossoverMargin
            ? static_cast<int>(static_cast<std::size_t>(r) % (geneCount - crossoverMargin)) + 1
            : 0;
        const Chromosome* first = tournamentSize > 0 ? tournamentSelect() : rouletteSelect();
        const Chromosome* second = tournamentSize > 0 ? tournamentSelect() : rouletteSelect();
        crossover(point, *first, *second, *offspring[i]);
        if (i + 1 < childCount)
            crossover(point, *second, *first, *offspring[i + 1]);
    }

    for (const auto& buffer : offspring) {
        for (double& gene : buffer->genes) {
            if (random->draw() / drawScale < mutationRate)
                gene = mutationSigma > 0.0 ? gene + mutationSigma * normalDraw(*random) : buffer->randomGene(*random);
        }
    }

    for (std::size_t i = 0; i < childCount; ++i) {
        Chromosome& child = *members[k + i];
        Chromosome& buffer = *offspring[i];
        // The buffer's genes are all written anew by the next epoch's crossover, so the child's
        // old ones may go there instead of being overwritten gene by gene.
        if (child.genes.size() == buffer.genes.size())
            child.genes.swap(buffer.genes);
        else
            std::copy_n(buffer.genes.begin(), std::min(child.genes.size(), buffer.genes.size()), child.genes.begin());
        child.fitness = buffer.fitness;
    }
}

void GeneticAlgorithm::selectElite(int k)
{
    std::vector<Chromosome*>& members = *population;
    const std::size_t n = members.size();
    if (n == 0)
        return;
    const std::size_t eliteSize = std::min(static_cast<std::size_t>(std::max(k, 0)), n);

    // Among equal minima the earliest: the order the population is left in, and with it which
    // chromosomes the roulette draws pick, depends on this choice. With no elite places the
    // weakest is place 0, so the scan still brings the fittest chromosome to the front.
    const std::size_t places = std::max<std::size_t>(eliteSize, 1);
    eliteTree.reset(members, places);
    for (std::size_t i = places; i < n; ++i) {
        const std::size_t weakest = eliteTree.weakest();
        if (members[i]->fitness > members[weakest]->fitness) {
            std::swap(members[i], members[weakest]);
            eliteTree.replayed(weakest);
        }
    }
}

void GeneticAlgorithm::computeCumulativeFitness()
{
    const std::vector<Chromosome*>& members = *population;
    cumulativeFitness.resize(members.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // A fitness below 0 weighs as 0: a wheel slice cannot be negative.
        sum += std::max(members[i]->fitness, 0.0);
        cumulativeFitness[i] = sum;
    }
}

Chromosome* GeneticAlgorithm::rouletteSelect()
{
    assert(!cumulativeFitness.empty() && cumulativeFitness.size() <= population->size());
    const double x = (random->draw() / drawScale) * cumulativeFitness.back();
    // The first position whose running sum reaches x: chromosomes of fitness 0 share the sum of
    // the one before them and so are passed over, unless they stand first and x is 0.
    const auto found = std::lower_bound(cumulativeFitness.begin(), cumulativeFitness.end(), x);
    // The sums never fall, a negative fitness adding 0, and x is at most the last of them, so the
    // search ends inside the wheel; the bound is a guard only.
    const std::size_t position = std::min(
        static_cast<std::size_t>(found - cumulativeFitness.begin()), cumulativeFitness.size() - 1);
    return (*population)[position];
}

Chromosome* GeneticAlgorithm::tournamentSelect()
{
    const std::vector<Chromosome*>& members = *population;
    assert(!members.empty() && tournamentSize > 0);
    Chromosome* winner = nullptr;
    for (int i = 0; i < tournamentSize; ++i) {
        Chromosome* drawn = members[static_cast<std::size_t>(random->draw()) % members.size()];
        if (!winner || drawn->fitness > winner->fitness)
            winner = drawn;
    }
    return winner;
}

double GeneticAlgorithm::normalDraw(Random& random)
{
    constexpr double twoPi = 6.283185307179586;
    // Both fractions exclude one end: the logarithm's argument never reaches 0.
    const double span = drawScale + 1.0;
    const double u1 = (random.draw() + 1.0) / span;
    const double u2 = random.draw() / span;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * u2);
}

void GeneticAlgorithm::crossover(int point, const Chromosome& first, const Chromosome& second, Chromosome& child)
{
    if (point < 0)
        return;
    const std::size_t split = static_cast<std::size_t>(point);
    if (split >= first.genes.size() || split >= second.genes.size())
        return;

    // A child shorter than its parents, or a second parent shorter than the first, never occurs
    // in a population of one length; the bound keeps such a pairing inside all three vectors.
    const std::size_t end = std::min({first.genes.size(), second.genes.size(), child.genes.size()});
    const std::size_t fromFirst = std::min(split, end);
    std::copy_n(first.genes.begin(), fromFirst, child.genes.begin());
    std::copy(second.genes.begin() + static_cast<std::ptrdiff_t>(fromFirst),
        second.genes.begin() + static_cast<std::ptrdiff_t>(end),
        child.genes.begin() + static_cast<std::ptrdiff_t>(fromFirst));
}
