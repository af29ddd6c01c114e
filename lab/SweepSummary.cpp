/*
 * Reduces the generation records of a combination's runs to one row of statistics, and converts
 * such rows to CSV lines and back. `summarise` averages each run over its first and last
 * generations, then `estimate` turns these means into a mean and standard error across the seeds.
 * NaN stands for a figure without a value: averages leave it out, `field` writes it as an empty
 * field and `figure` reads that back as NaN. `writeRow` and `read` must keep the same field order.
 */
#include "lab/SweepSummary.hpp"

#include "lab/CommaList.hpp"
#include "lab/Receptors.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {
/// As the per-generation CSV: enough digits to tell neighbouring values apart, few enough to
/// read; a value read back from ten digits writes the same ten digits.
constexpr int significantDigits = 10;

/// The fields of a row, and of a row of an older summary without the seed list.
constexpr std::size_t fieldCount = 17;
// The 17 are four fields for the combination, the seed count, the generations, four estimates of
// two figures each, the best fitness, the best seed and the seed list. The list comes last, so the
// other sixteen keep their places without it.
constexpr std::size_t fieldCountWithoutSeeds = fieldCount - 1;
/// Between the seeds of the seed list, where --seeds has commas.
constexpr char seedSeparator = ' ';

// Commas would split the list into several fields, so 1,2,3 is written as "1 2 3"; `read` turns it
// back.
std::string seedField(const std::vector<std::uint32_t>& seeds)
{
    std::string text = LabOptions::seedsText(seeds);
    std::replace(text.begin(), text.end(), ',', seedSeparator);
    return text;
}

std::ostringstream numberStream()
{
    std::ostringstream text;
    // A locale with decimal commas would add fields to a row.
    text.imbue(std::locale::classic());
    text.precision(significantDigits);
    return text;
}

/// The mean of the figures a window holds; NaN when it holds none.
template <typename Figure>
double windowMean(const std::vector<GenerationRecord>& records, std::size_t from, std::size_t to, Figure figure)
{
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double value = figure(records[i]);
        // A generation without a value counts in neither sum nor count: 0.2, NaN and 0.4 average
        // 0.3.
        if (!std::isnan(value)) {
            sum += value;
            ++count;
        }
    }
    return count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
}


void field(std::ostream& row, double value)
{
    row << ',';
    if (!std::isnan(value))
        row << value;
}

// Succeeds only when the number takes up the whole text, so "12x", " 5" and a value too large for
// `T` all fail. `from_chars` also ignores the locale, matching how the rows are written.
template <typename T>
bool parsed(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

/// A figure, or NaN for an empty field.
bool figure(std::string_view text, double& value)
{
    if (text.empty()) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // `from_chars` accepts "inf" and "nan" as doubles; refusing them leaves the empty field as the
    // one way to write NaN.
    return parsed(text, value) && std::isfinite(value);
}
}

SweepRow SweepSummary::summarise(const SweepPlan::Combination& combination, const std::vector<std::uint32_t>& seeds,
    int generations, const std::vector<const std::vector<GenerationRecord>*>& runs)
{
    SweepRow row;
    row.combination = combination;
    row.seeds = seeds.size();
    row.seedList = seeds;
    row.generations = generations;
    std::vector<double> pursuitFirst;
    std::vector<double> pursuitLast;
    std::vector<double> exposureFirst;
    std::vector<double> exposureLast;
    const auto pursuit = [](const GenerationRecord& r) { return r.pursuitEfficiency; };
    const auto exposure = [](const GenerationRecord& r) { return r.hazardExposure; };
    for (std::size_t s = 0; s < runs.size() && s < seeds.size(); ++s) {
        const std::vector<GenerationRecord>& records = *runs[s];
        const std::size_t n = records.size();
        // A run shorter than the window uses all its records for both ends, so its first and last
        // means are equal. The limit also keeps `n - span` from wrapping below zero.
        const std::size_t span = std::min<std::size_t>(window, n);
        // Each run adds one mean, so the standard error measures the spread between seeds, not
        // between generations.
        pursuitFirst.push_back(windowMean(records, 0, span, pursuit));
        pursuitLast.push_back(windowMean(records, n - span, n, pursuit));
        exposureFirst.push_back(windowMean(records, 0, span, exposure));
        exposureLast.push_back(windowMean(records, n - span, n, exposure));
        for (const GenerationRecord& record : records) {
            // The first record is taken whatever its fitness, since there is no best seed yet.
            // After that only a higher fitness replaces it, so a tie keeps the earlier seed.
            if (!row.bestSeed || record.bestFitness > row.bestFitness) {
                row.bestFitness = record.bestFitness;
                row.bestSeed = seeds[s];
            }
        }
    }
    row.pursuitFirst = estimate(pursuitFirst);
    row.pursuitLast = estimate(pursuitLast);
    row.exposureFirst = estimate(exposureFirst);
    row.exposureLast = estimate(exposureLast);
    return row;
}

void SweepSummary::writeHeader(std::ostream& out)
{
    out << header << '\n';
}

// Serves both as the first four fields of a row and as the key by which a join matches rows to its
// plan.
std::string SweepSummary::keyOf(const SweepPlan::Combination& combination)
{
    std::ostringstream text = numberStream();
    text << Receptors::name(combination.receptors) << ',' << combination.hazards << ',' << combination.mutation << ','
         << combination.elitism;
    return text.str();
}

void SweepSummary::writeRow(std::ostream& out, const SweepRow& row)
{
    // The row is built in a stream of its own, so the locale and precision of `out` neither affect
    // it nor are changed.
    std::ostringstream text = numberStream();
    text << keyOf(row.combination) << ',' << row.seeds << ',' << row.generations;
    for (const Estimate* e : {&row.pursuitFirst, &row.pursuitLast, &row.exposureFirst, &row.exposureLast}) {
        field(text, e->mean);
        field(text, e->standardError);
    }
    field(text, row.bestFitness);
    text << ',';
    // Without a best seed the field stays empty but keeps its comma, so the field count holds.
    if (row.bestSeed)
        text << *row.bestSeed;
    text << ',' << seedField(row.seedList) << '\n';
    out << text.str();
}

Result<SweepSummary::Read> SweepSummary::read(std::istream& in)
{
    Read result;
    const auto refuse = [](int line, const std::string& problem) {
        return Result<Read>::failure("line " + std::to_string(line) + ": " + problem);
    };
    std::string line;
    int number = 0;
    if (!std::getline(in, line))
        return refuse(1, "no header, the file is empty");
    ++number;
    // The header must match exactly; a carriage return at the line's end is enough to refuse it.
    if (line != header && line != headerWithoutSeeds)
        return refuse(number, "not the header of a sweep's summary");
    const bool namesSeeds = line == header;
    const std::size_t expected = namesSeeds ? fieldCount : fieldCountWithoutSeeds;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string_view> fields = CommaList::items(line);
        // Checked before any field is used, since the code below reads them by fixed index.
        if (fields.size() != expected)
            return refuse(number, std::to_string(fields.size()) + " fields, not " + std::to_string(expected));
        SweepRow row;
        const std::optional<SmartBug::ReceptorCoding> receptors = Receptors::named(fields[0]);
        if (!receptors)
            return refuse(number, "the receptors are neither design nor linear");
        row.combination.receptors = *receptors;
        unsigned long long seeds = 0;
        if (!parsed(fields[1], row.combination.hazards) || !parsed(fields[2], row.combination.mutation)
            || !parsed(fields[3], row.combination.elitism) || !parsed(fields[4], seeds)
            || !parsed(fields[5], row.generations))
            return refuse(number, "the combination, seeds or generations are not numbers");
        row.seeds = static_cast<std::size_t>(seeds);
        // The four estimates take fields 6 to 13 in pairs, which leaves the best fitness at 14,
        // the best seed at 15 and the seed list at 16.
        std::size_t next = 6;
        for (Estimate* e : {&row.pursuitFirst, &row.pursuitLast, &row.exposureFirst, &row.exposureLast}) {
            if (!figure(fields[next], e->mean) || !figure(fields[next + 1], e->standardError))
                return refuse(number, "a figure is not a number");
            next += 2;
        }
        if (!figure(fields[next], row.bestFitness))
            return refuse(number, "the best fitness is not a number");
        std::uint32_t seed = 0;
        if (!fields[next + 1].empty()) {
            if (!parsed(fields[next + 1], seed))
                return refuse(number, "the best seed is not a seed");
            row.bestSeed = seed;
        }
        // A row of the older form keeps an empty seed list, by which a join recognises and refuses
        // it.
        if (namesSeeds) {
            std::string list(fields[next + 2]);
            std::replace(list.begin(), list.end(), seedSeparator, ',');
            const Result<std::vector<std::uint32_t>> seeds = LabOptions::readSeeds(list);
            // The seed count in field 4 must agree with the list: a count of 3 needs three seeds.
            if (!seeds || seeds.value().size() != row.seeds)
                return refuse(number, "the seed list does not list the row's seeds");
            row.seedList = seeds.value();
        }
        result.rows.push_back(row);
        result.lines.push_back(number);
    }
    // A read error ends the loop just as the end of the file does. Without this check a file cut
    // off by one would pass as complete.
    if (in.bad())
        return refuse(number + 1, "the file could not be read");
    return result;
}

Estimate SweepSummary::estimate(const std::vector<double>& values)
{
    Estimate result;
    std::vector<double> defined;
    for (const double value : values) {
        if (!std::isnan(value))
            defined.push_back(value);
    }
    // With no value defined, the result keeps the defaults of `Estimate`.
    if (defined.empty())
        return result;
    double sum = 0.0;
    for (const double value : defined)
        sum += value;
    const double n = static_cast<double>(defined.size());
    result.mean = sum / n;
    // A single value has no spread to estimate, and `n - 1` would divide by zero.
    if (defined.size() > 1) {
        double squares = 0.0;
        for (const double value : defined)
            squares += (value - result.mean) * (value - result.mean);
        // The sample standard deviation over the root of the count: 1, 2 and 3 have mean 2,
        // squares summing to 2 and deviation 1, so the error is about 0.577.
        result.standardError = std::sqrt(squares / (n - 1.0)) / std::sqrt(n);
    }
    return result;
}
