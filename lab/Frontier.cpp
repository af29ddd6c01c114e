/*
 * Runs the avoid policy over margins and seeds, reduces each run to a mean pursuit and a mean
 * exposure, and finds which policy points no other beats. `run` reads the evolved folders first,
 * then fills `found` with one point a margin and a parallel list of runs, one a seed, so that a
 * record's place alone tells its point and seed. When the runs end it fills in the figures,
 * appends the evolved points, and calls `mark`, which needs every figure in place. The table and
 * chart are built in memory and written last. NaN stands for a missing figure throughout, and a
 * NaN `sense` tells an evolved point from a policy one.
 */
#include "lab/Frontier.hpp"

#include "lab/FrontierPlot.hpp"
#include "lab/LabMessage.hpp"
#include "lab/LabRun.hpp"
#include "lab/ParallelRuns.hpp"
#include "lab/ProgressBar.hpp"
#include "lab/Sweep.hpp"
#include "persistence/AtomicFile.hpp"
#include "platform/ShownText.hpp"
#include "statistics/CsvFile.hpp"
#include "statistics/CsvWriter.hpp"
#include "statistics/SvgText.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
/// Enough digits to tell neighbouring points apart, few enough to read.
constexpr int significantDigits = 10;
// Stands for "no figure" here. It compares unequal even to itself, so test for it with
// `std::isnan`, not `==`.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/// The mean of a figure over records `from` to the end, skipping generations without it.
template <typename Figure>
double meanFrom(const std::vector<GenerationRecord>& records, std::size_t from, Figure figure)
{
    // The sum is divided by the generations counted, not by all: 0.2, NaN and 0.4 give 0.6 / 2 =
    // 0.3.
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = from; i < records.size(); ++i) {
        const double value = figure(records[i]);
        if (!std::isnan(value)) {
            sum += value;
            ++count;
        }
    }
    // With no figure at all, or `from` at the end, the mean is NaN rather than 0, which would pass
    // for a real result.
    return count > 0 ? sum / count : notANumber;
}

// This and `exposureOf` are the two figures handed to `meanFrom`, so both are averaged by the same
// rule.
double pursuitOf(const GenerationRecord& record)
{
    return record.pursuitEfficiency;
}

double exposureOf(const GenerationRecord& record)
{
    return record.hazardExposure;
}

std::string labelOf(double sense, double margin)
{
    return "sense " + SvgText::number(sense) + " margin " + SvgText::number(margin);
}

/// The fields of one CSV line; the lab's files quote nothing.
std::vector<std::string> fieldsOf(const std::string& line)
{
    // Empty fields are kept, so columns stay in step with the header: "a,,b" gives three fields,
    // "a," gives two, and an empty line gives one empty field.
    std::vector<std::string> fields;
    std::string::size_type at = 0;
    for (;;) {
        const std::string::size_type comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            return fields;
        at = comma + 1;
    }
}

/// The generation records of a per-generation CSV, with the two figures a point needs; or why
/// not, in one line.
Result<std::vector<GenerationRecord>> readStatistics(const fs::path& path)
{
    using Failed = Result<std::vector<GenerationRecord>>;
    // Read as binary so that line ends arrive unchanged on every platform; the carriage return of
    // a CRLF file is then dropped by hand, from the header and from each row.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return Failed::failure(ShownText::quoted(path.string()) + " cannot be read");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The whole header must match, not only the two columns used, so a file with other or
    // reordered columns is refused instead of misread.
    if (line != CsvWriter::header)
        return Failed::failure(ShownText::quoted(path.string()) + " holds no statistics of the lab");
    const std::vector<std::string> names = fieldsOf(line);
    // A name that is not found gives `names.size()`, one past the last field. Both names looked up
    // below must therefore stay columns of `CsvWriter::header`.
    const auto column = [&names](std::string_view name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const std::size_t pursuit = column("pursuit_efficiency");
    const std::size_t exposure = column("hazard_exposure");
    std::vector<GenerationRecord> records;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = fieldsOf(line);
        // This check must come before the fields are indexed: a row cut short would otherwise be
        // read past its end.
        if (fields.size() != names.size())
            return Failed::failure(ShownText::quoted(path.string()) + " line " + std::to_string(number) + ": "
                + std::to_string(fields.size()) + " fields, not " + std::to_string(names.size()));
        GenerationRecord record;
        // An empty figure is a generation in which nobody moved.
        for (const auto& [index, into] : {std::pair{pursuit, &record.pursuitEfficiency}, std::pair{exposure, &record.hazardExposure}}) {
            // The record keeps the value it was created with for this figure.
            if (fields[index].empty())
                continue;
            // The classic locale makes the point the decimal sign whatever locale the program runs
            // in. Reaching the end of the text is required too, so "0.5;" is refused although 0.5
            // could be read from it.
            std::istringstream text(fields[index]);
            text.imbue(std::locale::classic());
            if (!(text >> *into) || !text.eof())
                return Failed::failure(ShownText::quoted(path.string()) + " line " + std::to_string(number)
                    + ": a figure is not a number");
        }
        records.push_back(record);
    }
    return records;
}

// The comma goes out even for NaN, which leaves an empty field and keeps the later columns in
// place. The caller writes the first column itself, as it needs no comma before it.
void field(std::ostream& row, double value)
{
    row << ',';
    if (!std::isnan(value))
        row << value;
}
}

Frontier::Frontier(LabOptions options)
    : options(std::move(options))
{
}

// Works in two passes. The first compares each policy point with all the others and collects the
// unbeaten ones; the second reads every point, evolved ones included, against the line through
// them. Evolved points never shape the frontier, they are only measured by it.
void Frontier::mark(std::vector<FrontierPoint>& points)
{
    // The frontier: policy points that no other policy point matches or beats on both figures.
    std::vector<const FrontierPoint*> front;
    for (FrontierPoint& point : points) {
        // Reset first, so that marking the same points again leaves no stale flag, also on points
        // skipped just below.
        point.onFrontier = false;
        if (std::isnan(point.sense) || std::isnan(point.pursuit.mean) || std::isnan(point.exposure.mean))
            continue;
        const bool beaten = std::any_of(points.begin(), points.end(), [&point](const FrontierPoint& other) {
            if (&other == &point || std::isnan(other.sense))
                return false;
            // A point beats another by being no worse on both figures and better on one. At
            // pursuit 0.6 and exposure 0.2 it beats 0.5 at 0.2, but not 0.7 at 0.3. Comparisons
            // with NaN are false, so a point without a figure beats nothing.
            const bool asGood = other.pursuit.mean >= point.pursuit.mean && other.exposure.mean <= point.exposure.mean;
            const bool better = other.pursuit.mean > point.pursuit.mean || other.exposure.mean < point.exposure.mean;
            return asGood && better;
        });
        point.onFrontier = !beaten;
        if (!beaten)
            front.push_back(&point);
    }
    // Ordered by exposure the points also rise in pursuit, since one with more exposure and no
    // more pursuit would have been beaten. The interpolation below relies on this order.
    std::sort(front.begin(), front.end(), [](const FrontierPoint* a, const FrontierPoint* b) {
        return a->exposure.mean < b->exposure.mean;
    });
    for (FrontierPoint& point : points) {
        point.frontierPursuit = notANumber;
        const double exposure = point.exposure.mean;
        // Left of the first frontier point there is nothing to interpolate from, so the value
        // stays NaN.
        if (front.empty() || std::isnan(exposure) || exposure < front.front()->exposure.mean)
            continue;
        // On the frontier, pursuit grows with exposure: beyond its last point it stays there.
        point.frontierPursuit = front.back()->pursuit.mean;
        for (std::size_t i = 0; i + 1 < front.size(); ++i) {
            const FrontierPoint& low = *front[i];
            const FrontierPoint& high = *front[i + 1];
            // The first segment whose upper end reaches the exposure holds it, as the segments
            // come in rising order.
            if (exposure <= high.exposure.mean) {
                // Between (exposure 0.1, pursuit 0.4) and (0.3, 0.8), an exposure of 0.2 gives a
                // share of 0.5 and a pursuit of 0.6.
                const double share = (exposure - low.exposure.mean) / (high.exposure.mean - low.exposure.mean);
                point.frontierPursuit = low.pursuit.mean + share * (high.pursuit.mean - low.pursuit.mean);
                break;
            }
        }
    }
}

Result<FrontierPoint> Frontier::evolvedPoint(const std::string& folder)
{
    std::error_code error;
    std::vector<fs::path> files;
    // With an error code, a folder that cannot be opened yields an empty range instead of
    // throwing, so the error is looked at after the loop, and before the emptiness check that
    // would otherwise blame missing files.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".csv")
            files.push_back(entry.path());
    }
    if (error)
        return Result<FrontierPoint>::failure("--evolved " + ShownText::quoted(folder) + ": " + error.message());
    if (files.empty())
        return Result<FrontierPoint>::failure("--evolved " + ShownText::quoted(folder) + " holds no .csv files");
    // In name order, so that the point does not depend on the order the folder lists them in.
    std::sort(files.begin(), files.end());
    std::vector<double> pursuit;
    std::vector<double> exposure;
    for (const fs::path& file : files) {
        const Result<std::vector<GenerationRecord>> records = readStatistics(file);
        if (!records)
            return Result<FrontierPoint>::failure("--evolved: " + records.error());
        const std::vector<GenerationRecord>& run = records.value();
        // A run of 120 generations starts at 70, one of 30 at 0. The sizes are compared before
        // subtracting because an unsigned difference would wrap around for a short run.
        const std::size_t from = run.size() > static_cast<std::size_t>(evolvedWindow) ? run.size() - evolvedWindow : 0;
        pursuit.push_back(meanFrom(run, from, pursuitOf));
        exposure.push_back(meanFrom(run, from, exposureOf));
    }
    // `sense` and `margin` are left NaN, which is how `mark` and the chart know this point for an
    // evolved one.
    FrontierPoint point;
    // A path with a trailing slash has an empty file name, so "runs/a/" takes its label from the
    // parent path, "runs/a", and becomes "a".
    point.label = fs::path(folder).lexically_normal().filename().string();
    if (point.label.empty())
        point.label = fs::path(folder).lexically_normal().parent_path().filename().string();
    point.runs = files.size();
    point.pursuit = SweepSummary::estimate(pursuit);
    point.exposure = SweepSummary::estimate(exposure);
    return point;
}

void Frontier::writeCsv(std::ostream& out, const std::vector<FrontierPoint>& points)
{
    // Formatting in a stream of its own keeps the caller's locale and precision out of the
    // numbers, and leaves `out` with its own settings.
    std::ostringstream table;
    table.imbue(std::locale::classic());
    table.precision(significantDigits);
    table << header << '\n';
    for (const FrontierPoint& point : points) {
        // The order of these fields has to follow `header`, column by column.
        table << point.label;
        field(table, point.sense);
        field(table, point.margin);
        table << ',' << point.runs;
        field(table, point.pursuit.mean);
        field(table, point.pursuit.standardError);
        field(table, point.exposure.mean);
        field(table, point.exposure.standardError);
        table << ',' << (point.onFrontier ? 1 : 0);
        field(table, point.frontierPursuit);
        table << '\n';
    }
    out << table.str();
}

int Frontier::run(std::ostream& out, std::ostream& err, bool showProgress)
{
    // Cleared before anything can fail, so that a refused run does not leave the points of an
    // earlier one.
    found.clear();
    // Checked before the runs, so that a table that may not be replaced costs no computing.
    if (!options.csv.empty()) {
        const Result<> replaceable = CsvFile::replaceable(options.csv, {header}, "a frontier's points");
        if (!replaceable) {
            LabMessage::write(err, LabMessage::cannot("write", options.csv, replaceable.error()));
            return LabRun::refused;
        }
    }
    // The evolved points are read first: a folder that does not read stops the frontier before it runs.
    std::vector<FrontierPoint> evolved;
    for (const std::string& folder : options.evolved) {
        const Result<FrontierPoint> point = evolvedPoint(folder);
        if (!point) {
            LabMessage::write(err, point.error());
            return LabRun::refused;
        }
        evolved.push_back(point.value());
    }

    // Sorted copies: `std::lower_bound` needs the senses ascending, and the sorted margins put the
    // policy points in order.
    std::vector<double> senses = options.frontierSenses;
    std::sort(senses.begin(), senses.end());
    std::vector<double> margins = options.avoidMargins;
    std::sort(margins.begin(), margins.end());
    std::vector<LabOptions> runs;
    for (const double margin : margins) {
        // The policy reacts only within its margin, so every sensing range that reaches the margin
        // steers alike: each margin runs once, at the shortest range that reaches it, and a margin
        // beyond every range (which would steer as the range itself) not at all.
        const auto reaching = std::lower_bound(senses.begin(), senses.end(), margin);
        if (reaching == senses.end())
            continue;
        const double sense = *reaching;
        FrontierPoint point;
        point.label = labelOf(sense, margin);
        point.sense = sense;
        point.margin = margin;
        point.runs = options.seeds.size();
        found.push_back(point);
        for (const std::uint32_t seed : options.seeds) {
            // Each run is a copy with one seed, margin and sensing range. The output paths and
            // lists are emptied so that it is a single plain run that does not take on the
            // frontier's own work or files.
            LabOptions run = options;
            run.seed = seed;
            run.policy = LabOptions::Policy::avoid;
            run.avoidMargin = margin;
            run.hazardRules.senseRange = sense;
            run.csv.clear();
            run.plot.clear();
            run.frontier.clear();
            run.frontierSenses.clear();
            run.avoidMargins.clear();
            run.evolved.clear();
            run.seeds.clear();
            // The runs fill the cores already.
            if (run.threads == 0)
                run.threads = 1;
            // Runs are appended margin by margin with the seeds in order inside each; the lookup
            // of the records depends on this.
            runs.push_back(run);
        }
    }

    const int jobs = options.jobs > 0 ? options.jobs : Sweep::availableCores();
    // The cast comes before the multiplication, so the total is computed as `long long`.
    ProgressBar progress(err, static_cast<long long>(runs.size()) * options.generations, showProgress);
    progress.show(0, true);
    // The jobs are held between 1 and the number of runs: 8 jobs for 3 runs become 3, and an empty
    // list still passes 1.
    const ParallelRuns::Outcome outcome = ParallelRuns::run(runs,
        std::max(1, std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(runs.size(), 1)))), err,
        [&progress](long long generations) { progress.show(generations); });
    // Counted from the records received, so the bar ends at what was really finished, also when
    // the runs stopped early.
    long long generations = 0;
    for (const std::vector<GenerationRecord>& run : outcome.records)
        generations += static_cast<long long>(run.size());
    progress.finish(generations);
    // Stopped or failed runs end here, before any output, since means over partial runs would not
    // compare with the others.
    if (outcome.status != LabRun::done)
        return outcome.status;

    const std::size_t seeds = options.seeds.size();
    for (std::size_t p = 0; p < found.size(); ++p) {
        std::vector<double> pursuit;
        std::vector<double> exposure;
        for (std::size_t s = 0; s < seeds; ++s) {
            // With 3 seeds, the second seed of the second margin is record 1 * 3 + 1 = 4.
            const std::vector<GenerationRecord>& run = outcome.records[p * seeds + s];
            // A policy run counts from its first generation, unlike an evolved run, of which only
            // the last `evolvedWindow` count.
            pursuit.push_back(meanFrom(run, 0, pursuitOf));
            exposure.push_back(meanFrom(run, 0, exposureOf));
        }
        found[p].pursuit = SweepSummary::estimate(pursuit);
        found[p].exposure = SweepSummary::estimate(exposure);
    }
    // Appended only now because the loop above takes every entry of `found` to be a policy point
    // with records of its own.
    found.insert(found.end(), evolved.begin(), evolved.end());
    mark(found);

    std::ostringstream table;
    writeCsv(table, found);
    std::ostringstream chart;
    std::ostringstream subtitle;
    // The classic locale keeps grouping marks out of the numbers.
    subtitle.imbue(std::locale::classic());
    subtitle << "avoid policy, seeds " << LabOptions::seedsText(options.seeds) << ", " << options.generations
             << " generations, " << options.size.x << "x" << options.size.y << " px, " << options.food << " food, "
             << options.ladybugs << " ladybugs, " << options.hazards << " hazards, dt " << options.dt << " s";
    FrontierPlot::write(chart, found, subtitle.str());
    if (options.csv.empty())
        out << table.str() << std::flush;
    int status = LabRun::done;
    // Both files are tried even if the first fails, so a bad table path does not lose the chart;
    // either failure sets the status. An empty path counts as written.
    for (const auto& [path, text] : {std::pair{&options.csv, table.str()}, std::pair{&options.frontier, chart.str()}}) {
        const Result<> written = path->empty() ? Result<>() : AtomicFile::write(*path, text);
        if (!written) {
            LabMessage::write(err, LabMessage::cannot("write", *path, written.error()));
            status = LabRun::outputFailed;
        }
    }
    return status;
}
