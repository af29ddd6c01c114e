#pragma once

#include "simulation/GenerationRecord.hpp"

#include <iosfwd>

/// Writes generation records as CSV: a header row, then one row per generation, numbers in a
/// fixed, locale-free format so that equal runs give equal bytes. An undefined figure (NaN) is
/// an empty field.
class CsvWriter {
public:
    static void writeHeader(std::ostream& out);
    static void writeRow(std::ostream& out, const GenerationRecord& record);
};
