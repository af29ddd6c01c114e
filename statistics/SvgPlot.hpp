#pragma once

#include "simulation/GenerationRecord.hpp"

#include <iosfwd>
#include <string>
#include <vector>

/// Draws generation records as an SVG chart for a browser, as the window's learning panel shows
/// them: pursuit efficiency in the upper, larger panel, and below it the best and average fitness
/// per simulated minute, over the generations, with axes, ticks, labels and a legend. The series are faint paths with the ids "best-fitness", "average-fitness" and
/// "pursuit-efficiency", each under a bold one of its moving average (`movingAverage`) with the
/// id followed by "-average"; a generation without a figure leaves a gap.
class SvgPlot {
public:
    /// Writes the whole document; `subtitle` says what was run (plain text, escaped here).
    static void write(std::ostream& out, const std::vector<GenerationRecord>& records, const std::string& subtitle);
};
