#pragma once

#include "lab/LabOptions.hpp"
#include "lab/SweepSummary.hpp"
#include "platform/Result.hpp"

#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

/// A point of a frontier: the avoid policy at one margin, run at the shortest sensing range given
/// that reaches it, or an evolved setting, summed up over its runs.
struct FrontierPoint {
    /// What the point is: "sense 200 margin 50", or an evolved setting's folder name.
    std::string label;
    /// The policy's sensing range and margin, px; NaN for an evolved setting.
    double sense = std::numeric_limits<double>::quiet_NaN();
    double margin = std::numeric_limits<double>::quiet_NaN();
    std::size_t runs = 0;
    /// Means over the runs of each run's mean over its generations (an evolved run's last
    /// `Frontier::evolvedWindow`), with their standard errors.
    Estimate pursuit;
    Estimate exposure;
    /// A policy point that no other policy point beats on both figures.
    bool onFrontier = false;
    /// The frontier's pursuit at this point's exposure; NaN where the frontier does not reach
    /// so low an exposure.
    double frontierPursuit = std::numeric_limits<double>::quiet_NaN();
};

/// The frontier of what the senses and body allow: the avoid policy run at every margin that a
/// sensing range given reaches, on every seed, the best pursuit reached at each exposure, and evolved settings
/// beside it; its points as CSV and drawn as SVG (`FrontierPlot`).
class Frontier {
public:
    /// Generations at the end of an evolved run that its point is the mean over.
    static constexpr int evolvedWindow = 50;
    /// The header of the points CSV, without its line feed.
    static constexpr std::string_view header =
        "label,sense,margin,runs,pursuit,pursuit_se,exposure,exposure_se,on_frontier,frontier_pursuit";

    /// `options` are a frontier's (`frontier` set, the lists filled in).
    explicit Frontier(LabOptions options);

    /// Runs the frontier to the end: the points go to the --csv file, or to `out` without one,
    /// and the chart to the --frontier file; errors, and the progress bar when `showProgress`,
    /// to `err`. Returns the exit status, one of LabRun's.
    int run(std::ostream& out, std::ostream& err, bool showProgress);

    /// The policy points of the last run, margins in order, then the evolved ones.
    const std::vector<FrontierPoint>& points() const { return found; }

    /// Marks the policy points on the frontier and gives every point the frontier's pursuit at
    /// its exposure: along the line through the frontier's points, as a ladybug that used one
    /// margin for part of its time and the next for the rest would reach.
    static void mark(std::vector<FrontierPoint>& points);

    /// The point of an evolved setting: every per-generation CSV in `folder`, each run's mean
    /// over its last `evolvedWindow` generations; or why not, in one line.
    static Result<FrontierPoint> evolvedPoint(const std::string& folder);

    /// Writes the points as CSV, `header` first, numbers in a locale-free format.
    static void writeCsv(std::ostream& out, const std::vector<FrontierPoint>& points);

private:
    LabOptions options;
    std::vector<FrontierPoint> found;
};
