/*
 * Sums the step reports of a generation, then turns the sums into one record and resets itself,
 * ready for the next generation.
 */
#include "simulation/GenerationTally.hpp"

#include "actors/SmartBug.hpp"

void GenerationTally::count(const StepReport& report)
{
    simulatedSeconds += report.seconds;
    for (const StepReport::Meal& meal : report.meals) {
        if (meal.firstBite)
            ++meals;
    }
    for (const StepReport::Move& move : report.moves) {
        gained += move.gained;
        // Counted once per move, so this is ladybug-seconds: 10 moves in a step of 0.5 s add 5.
        movingSeconds += report.seconds;
        if (move.nearHazard)
            nearHazardSeconds += report.seconds;
    }
}

GenerationRecord GenerationTally::finish(int generation, const std::vector<double>& fitness)
{
    GenerationRecord record;
    record.generation = generation;
    record.population = fitness.size();
    // Starting from the first value, not from 0, keeps the best right when all are negative.
    record.bestFitness = fitness.empty() ? 0.0 : fitness.front();
    double sum = 0.0;
    for (const double value : fitness) {
        sum += value;
        if (value > record.bestFitness)
            record.bestFitness = value;
    }
    if (!fitness.empty())
        record.averageFitness = sum / static_cast<double>(fitness.size());
    record.foodEaten = meals;
    record.simulatedSeconds = simulatedSeconds;
    // Without moving time the divisions have no meaning, and both ratios keep the record's NaN.
    if (movingSeconds > 0.0) {
        record.pursuitEfficiency = gained / (SmartBug::topSpeed * movingSeconds);
        record.hazardExposure = nearHazardSeconds / movingSeconds;
    }
    *this = GenerationTally();
    return record;
}
