/*
 * Adds up what the ladybugs' updates report and turns the sums into a record at the generation's
 * end. The best and average fitness are read from the world itself, so finish has to run before
 * breeding replaces the population.
 */
#include "lab/GenerationStats.hpp"

#include "app/World.hpp"

#include <algorithm>

void GenerationStats::ate(bool firstBite)
{
    if (firstBite)
        ++meals;
}

void GenerationStats::moved(double targetBefore, double targetAfter, float seconds, bool nearHazard)
{
    // A move that ends farther from the target adds a negative amount, so detours lower the
    // efficiency.
    gained += targetBefore - targetAfter;
    movingSeconds += seconds;
    if (nearHazard)
        nearHazardSeconds += seconds;
}

GenerationRecord GenerationStats::finish(const World& world)
{
    GenerationRecord record;
    record.generation = world.generation;
    record.population = world.population.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < world.population.size(); ++i) {
        const double fitness = world.population[i]->fitness;
        sum += fitness;
        record.bestFitness = i == 0 ? fitness : std::max(record.bestFitness, fitness);
    }
    if (!world.population.empty())
        record.averageFitness = sum / static_cast<double>(world.population.size());
    record.foodEaten = meals;
    record.simulatedSeconds = simulatedSeconds;
    if (movingSeconds > 0.0) {
        // Gaining half of what top speed allows gives 0.5; without movement the NaN stays and
        // nothing divides by zero.
        record.pursuitEfficiency = gained / (SmartBug::topSpeed * movingSeconds);
        record.hazardExposure = nearHazardSeconds / movingSeconds;
    }
    meals = 0;
    gained = movingSeconds = nearHazardSeconds = simulatedSeconds = 0.0;
    return record;
}
