/*
 * Pins the exact text CsvWriter puts out for the header and for single records, comparing whole
 * strings so that a change in column order, rounding or line ends shows.
 */
#include "statistics/CsvWriter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

TEST(CsvWriter, WritesTheHeaderAndRowsInAFixedFormat)
{
    GenerationRecord r;
    r.generation = 12;
    r.population = 20;
    // Comes out as 35.12345679: ten significant digits, the rest rounded away.
    r.bestFitness = 35.123456789012;
    r.averageFitness = 4.5;
    r.foodEaten = 5;
    r.simulatedSeconds = 6.25;
    r.pursuitEfficiency = -0.03125;
    r.hazardExposure = 0.0;
    std::ostringstream out;
    // A caller's stream settings do not reach the rows.
    out.precision(2);
    out.setf(std::ios::scientific);
    CsvWriter::writeHeader(out);
    CsvWriter::writeRow(out, r);
    EXPECT_EQ(out.str(),
        "generation,population,best_fitness,average_fitness,food_eaten,simulated_seconds,pursuit_efficiency,"
        "hazard_exposure\n"
        "12,20,35.12345679,4.5,5,6.25,-0.03125,0\n");
}

TEST(CsvWriter, AnUndefinedFigureIsAnEmptyField)
{
    GenerationRecord r;
    // NaN stands for an undefined figure; the comma before it still keeps its column.
    r.pursuitEfficiency = std::numeric_limits<double>::quiet_NaN();
    r.hazardExposure = std::numeric_limits<double>::quiet_NaN();
    std::ostringstream out;
    CsvWriter::writeRow(out, r);
    EXPECT_EQ(out.str(), "0,0,0,0,0,0,,\n");
}
