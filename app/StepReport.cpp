#include "app/StepReport.hpp"

#include <ostream>

void StepReport::start(float stepSeconds)
{
    seconds = stepSeconds;
    meals.clear();
    moves.clear();
    generationEnd.reset();
    autoSave.reset();
}

void StepReport::writeConsoleReport(std::ostream& out) const
{
    if (!autoSave)
        return;
    out << "---\n";
    // A failed save says so in place of the line that announces it, which would be untrue.
    if (autoSave->error.empty())
        out << "Population automatically saved on 'auto.txt' file.\n";
    else
        out << autoSave->error << '\n';
    out << "Generation:" << autoSave->generation << "\nSize: " << autoSave->size
        << "\nBest fitness: " << autoSave->bestFitness << "\t\tAverage fitness: " << autoSave->averageFitness
        << "\n---";
}
