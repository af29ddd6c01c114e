/*
 * Formats each row in a stream of its own, so that the caller's locale and precision neither
 * affect the numbers nor are changed.
 */
#include "statistics/CsvWriter.hpp"

#include <cmath>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
/// Enough digits to tell neighbouring values of a run apart, few enough to read.
constexpr int significantDigits = 10;

// The comma goes out before the value is looked at, so a NaN between 3 and 7 gives "3,,7" and
// later columns keep their places.
void field(std::ostringstream& row, double value)
{
    row << ',';
    if (!std::isnan(value))
        row << value;
}
}

void CsvWriter::writeHeader(std::ostream& out)
{
    out << header << '\n';
}

void CsvWriter::writeRow(std::ostream& out, const GenerationRecord& record)
{
    std::ostringstream row;
    row.imbue(std::locale::classic());
    row.precision(significantDigits);
    row << record.generation << ',' << record.population;
    field(row, record.bestFitness);
    field(row, record.averageFitness);
    row << ',' << record.foodEaten;
    field(row, record.simulatedSeconds);
    field(row, record.pursuitEfficiency);
    field(row, record.hazardExposure);
    row << '\n';
    out << row.str();
}
