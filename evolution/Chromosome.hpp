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
    /// Never below 0 while the system runs.
    double fitness = 0.0;

    /// A new random gene: one of the 200 values −10.0, −9.9, …, 9.9 (one draw of `random`).
    virtual double randomGene(Random& random);
};
