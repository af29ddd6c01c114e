#include "simulation/StepReport.hpp"

#include <ostream>

void StepReport::start(float stepSeconds)
{
    seconds = stepSeconds;
    meals.clear();
    moves.clear();
    generationEnd.reset();
    checkpoint.reset();
}

void StepReport::writeConsoleReport(std::ostream& out, const Result<>& saved, const std::string& aside) const
{
    if (!checkpoint)
        return;
    out << "---\n";
    // A failed save says so in place of the line that announces it, which would be untrue.
    if (saved.ok())
        out << "Population automatically saved on 'auto.txt' file.\n";
    else
        out << saved.error() << '\n';
    if (!aside.empty())
        out << aside << '\n';
    out << "Generation:" << checkpoint->generation << "\nSize: " << checkpoint->size
        << "\nBest fitness: " << checkpoint->bestFitness << "\t\tAverage fitness: " << checkpoint->averageFitness
        << "\n---";
}
