#pragma once

#include "evolution/Chromosome.hpp"
#include "evolution/TournamentTree.hpp"

#include <cstddef>
#include <memory>
#include <vector>

class Random;

/// Generational breeding in place: the elite keep their genes, every other chromosome gets the
/// genes of a mutated child of two roulette-selected parents.
class GeneticAlgorithm {
public:
    /// The population bred by `epoch`; not owned. At least 2 chromosomes, an even count, all of
    /// the same length of at least 3 genes; the roulette counts a fitness below 0 as 0.
    std::vector<Chromosome*>* population = nullptr;
    /// Where breeding draws from; not owned. Set before the first `epoch`.
    Random* random = nullptr;
    /// Breeding buffers, reused from epoch to epoch.
    std::vector<std::unique_ptr<Chromosome>> offspring;
    /// Probability that a child's gene is replaced by a random one. The owner sets both rates (a
    /// simulation sets its rules'); until then nothing mutates and no elite is kept.
    double mutationRate = 0.0;
    /// Fraction of the population kept unchanged; below 1.
    double elitismRate = 0.0;
    /// Standard deviation of the normal step a mutated gene moves by; 0 draws the gene anew
    /// (`Chromosome::randomGene`), as the program does.
    double mutationSigma = 0.0;
    /// Parents are the fittest of this many chromosomes drawn at random (`tournamentSelect`);
    /// 0 spins the roulette, as the program does.
    int tournamentSize = 0;
    /// Running sums of the population's fitness, rebuilt in every epoch.
    std::vector<double> cumulativeFitness;

    /// The elite count of n chromosomes: trunc(n × rate), rounded up to an even number.
    static int eliteCount(std::size_t n, double rate);

    /// Breeds the next generation into the population.
    void epoch();

    /// Gathers the k fittest chromosomes at positions 0..k−1; a chromosome displaces an elite only
    /// when strictly fitter than the weakest of them, the earliest of equally weak ones. Takes
    /// O(n log k) for n chromosomes; no fitness may be NaN.
    void selectElite(int k);

    /// Fills `cumulativeFitness` from the population in its current order, a negative fitness
    /// counted as 0.
    void computeCumulativeFitness();

    /// A chromosome picked with probability close to its share of the total fitness (one draw).
    Chromosome* rouletteSelect();

    /// The fittest of `tournamentSize` chromosomes drawn at random, with replacement (one draw
    /// each); the first drawn of equally fit ones.
    Chromosome* tournamentSelect();

    /// A draw of the standard normal distribution by the Box-Muller transform (two draws).
    static double normalDraw(Random& random);

    /// Child gene j becomes first's for j < point and second's from there on; nothing happens
    /// when point is not below both parents' gene counts.
    static void crossover(int point, const Chromosome& first, const Chromosome& second, Chromosome& child);

private:
    /// The weakest of the elite places while `selectElite` runs; kept to reuse its memory.
    TournamentTree eliteTree;
};
