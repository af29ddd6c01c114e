#pragma once

#include "simulation/GenerationRecord.hpp"

#include <iosfwd>
#include <string_view>

/// Writes generation records as CSV: a header row, then one row per generation, numbers in a
/// fixed, locale-free format so that equal runs give equal bytes. An undefined figure (NaN) is
/// an empty field.
class CsvWriter {
public:
    /// The header row, without its line feed: the first line of every file of statistics.
    static constexpr std::string_view header = "generation,population,best_fitness,average_fitness,food_eaten,"
                                               "simulated_seconds,pursuit_efficiency,hazard_exposure";

    static void writeHeader(std::ostream& out);
    static void writeRow(std::ostream& out, const GenerationRecord& record);
};
