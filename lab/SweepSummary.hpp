#pragma once

#include "simulation/GenerationRecord.hpp"
#include "lab/SweepPlan.hpp"
#include "platform/Result.hpp"

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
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
    /// The seeds themselves, in the order they ran; empty in a row read from a summary written
    /// before summaries named their seeds.
    std::vector<std::uint32_t> seedList;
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
/// The last field names the seeds as --seeds takes them, with spaces for commas ("1-5 20-24").
class SweepSummary {
public:
    /// The header row, without its line feed.
    static constexpr std::string_view header = "receptors,hazards,mutation,elitism,seeds,generations,pursuit_first10,"
                                               "pursuit_first10_se,pursuit_last10,pursuit_last10_se,exposure_first10,"
                                               "exposure_first10_se,exposure_last10,exposure_last10_se,best_fitness,"
                                               "best_seed,seed_list";
    /// The header of a summary written before summaries named their seeds: the same without the
    /// last field. Such a summary still reads.
    static constexpr std::string_view headerWithoutSeeds = header.substr(0, header.rfind(','));

    /// Generations at each end of a run that the summary looks at.
    static constexpr int window = 10;

    /// The row of `combination` from its runs of `generations` generations, one per seed, in
    /// the order of `seeds`.
    static SweepRow summarise(const SweepPlan::Combination& combination, const std::vector<std::uint32_t>& seeds,
        int generations, const std::vector<const std::vector<GenerationRecord>*>& runs);

    /// The mean of the values that are not NaN, and its standard error.
    static Estimate estimate(const std::vector<double>& values);

    static void writeHeader(std::ostream& out);
    static void writeRow(std::ostream& out, const SweepRow& row);

    /// The text of a combination's fields in a row: receptors, hazards, mutation and elitism.
    static std::string keyOf(const SweepPlan::Combination& combination);

    struct Read {
        std::vector<SweepRow> rows;
        /// The line number of each row in the file.
        std::vector<int> lines;
    };
    /// Reads a summary that `writeHeader` and `writeRow` wrote, or an older one without the seed
    /// list; a file that is not one is refused with one line, e.g. "line 3: a figure is not a number".
    static Result<Read> read(std::istream& in);
};
