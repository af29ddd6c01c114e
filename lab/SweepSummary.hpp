#pragma once

#include "simulation/GenerationRecord.hpp"
#include "lab/SweepPlan.hpp"
#include "platform/Result.hpp"

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

/// A mean over a sweep's seeds and its standard error; NaN when no seed had a figure (the error
/// also when only one had).
struct Estimate {
    double mean = std::numeric_limits<double>::quiet_NaN();
    double standardError = std::numeric_limits<double>::quiet_NaN();
};

/// One combination of a sweep summed up over its seeds: a row of the summary CSV.
struct SweepRow {
    SweepPlan::Combination combination;
    std::size_t seeds = 0;
    int generations = 0;
    /// Each seed's mean over the first and over the last ten generations (all of them in a
    /// shorter run), summed up over the seeds.
    Estimate pursuitFirst;
    Estimate pursuitLast;
    Estimate exposureFirst;
    Estimate exposureLast;
    /// The best fitness of any generation of any seed, and the first seed that reached it.
    double bestFitness = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::uint32_t> bestSeed;
};

/// Sums up a sweep's runs per combination and writes and reads the summary CSV: a header row,
/// then a row per combination, numbers in a fixed, locale-free format, so that equal sweeps give
/// equal bytes and a row read back writes the same bytes. An undefined figure is an empty field.
class SweepSummary {
public:
    /// Generations at each end of a run that the summary looks at.
    static constexpr int window = 10;

    /// The row of `combination` from its runs of `generations` generations, one per seed, in
    /// the order of `seeds`.
    static SweepRow summarise(const SweepPlan::Combination& combination, const std::vector<std::uint32_t>& seeds,
        int generations, const std::vector<const std::vector<GenerationRecord>*>& runs);

    static void writeHeader(std::ostream& out);
    static void writeRow(std::ostream& out, const SweepRow& row);

    /// The text of a combination's fields in a row: receptors, hazards, mutation and elitism.
    static std::string keyOf(const SweepPlan::Combination& combination);

    struct Read {
        std::vector<SweepRow> rows;
        /// The line number of each row in the file.
        std::vector<int> lines;
    };
    /// Reads a summary that `writeHeader` and `writeRow` wrote; a file that is not one is refused
    /// with one line, e.g. "line 3: 'x' is not a number".
    static Result<Read> read(std::istream& in);
};
