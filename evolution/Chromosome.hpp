#pragma once

#include <vector>

class Random;

/// Genes with a fitness: the unit the genetic algorithm breeds. A ladybug is one (its genes are
/// its network's weights); the algorithm's breeding buffers are plain ones.
class Chromosome {
public:
    /// A chromosome with `geneCount` genes drawn from `random` (`randomGene`, in index order) and
    /// fitness 0.
    Chromosome(int geneCount, Random& random);
    virtual ~Chromosome() = default;

    std::vector<double> genes;
    /// The score of its genes in the generation under way. Under the rule that floors it only at
    /// breeding (`--fitness-floor end`) it may be below 0, which the roulette counts as 0.
    double fitness = 0.0;

    /// A new random gene: one of the 200 values −10.0, −9.9, …, 9.9 (one draw of `random`).
    virtual double randomGene(Random& random);
};
