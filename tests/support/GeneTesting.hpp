#pragma once

#include "brain/Logistic.hpp"
#include "evolution/Chromosome.hpp"
#include "platform/Random.hpp"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Genes and chromosomes made by hand. Shared by the tests and the population-file fuzzer, which has
// no test framework.

/// Genes a ladybug's network reads: 6 inputs and a bias to 7 hidden neurons, 7 and a bias to 2.
constexpr std::size_t networkGeneCount = 7 * (6 + 1) + 2 * (7 + 1);

/// The gene of output neuron `m`'s bias: the output blocks of a bias and 7 weights follow the 7
/// hidden blocks of a bias and 6. Output 0 turns the ladybug clockwise, output 1 the other way.
constexpr std::size_t outputBiasGene(std::size_t m)
{
    return 7 * (6 + 1) + 8 * m;
}

/// The activation that makes a neuron of the network answer `p`, for 0 < p < 1.
inline double activationFor(double p)
{
    return -std::log(1.0 / p - 1.0) / std::log(logisticBase);
}

/// A ladybug's genes, all 0 but those given as (gene, value): a network worked out by hand.
inline std::vector<double> genesWith(std::initializer_list<std::pair<std::size_t, double>> set)
{
    std::vector<double> genes(networkGeneCount, 0.0);
    for (const auto& [gene, value] : set)
        genes.at(gene) = value;
    return genes;
}

/// Genes whose network answers (out0, out1) whatever the ladybug senses: every weight 0 but the
/// output biases.
inline std::vector<double> genesAnswering(double out0, double out1)
{
    return genesWith({{outputBiasGene(0), activationFor(out0)}, {outputBiasGene(1), activationFor(out1)}});
}

/// Genes all 0: both outputs are 0.5 whatever the ladybug senses, so it never turns and runs
/// straight on at full speed.
inline std::vector<double> straightOnGenes()
{
    return genesWith({});
}

/// Chromosomes made by a test, owned here in the order they were added, and the pointer view that
/// the genetic algorithm (which may reorder it) and the population file take.
class HandMadeChromosomes {
public:
    HandMadeChromosomes() = default;

    /// Chromosomes with these genes, of fitness 0.
    explicit HandMadeChromosomes(const std::vector<std::vector<double>>& genes)
    {
        for (const std::vector<double>& g : genes)
            add(g);
    }

    /// Adds a chromosome with `genes` and `fitness`.
    Chromosome& add(std::vector<double> genes, double fitness = 0.0)
    {
        Chromosome& chromosome = keep(std::make_unique<Chromosome>(0, unused));
        chromosome.genes = std::move(genes);
        chromosome.fitness = fitness;
        return chromosome;
    }

    /// Adds a chromosome of `geneCount` genes drawn from `random`, as the world makes a ladybug's.
    Chromosome& addRandom(int geneCount, Random& random) { return keep(std::make_unique<Chromosome>(geneCount, random)); }

    std::vector<std::unique_ptr<Chromosome>> owned;
    std::vector<Chromosome*> view;

private:
    Chromosome& keep(std::unique_ptr<Chromosome> chromosome)
    {
        owned.push_back(std::move(chromosome));
        view.push_back(owned.back().get());
        return *owned.back();
    }

    /// Draws nothing: a chromosome of no genes takes no draw.
    Random unused;
};
