#pragma once

#include "lab/SweepSummary.hpp"

#include <iosfwd>
#include <string>
#include <vector>

/// Draws a sweep's pursuit efficiency over the last ten generations as an SVG heatmap for a
/// browser: for each receptor coding and hazard count a grid of the mutation rates (across) by
/// the elitism rates (down), each cell coloured by the mean over the seeds, on one scale for all grids, and labelled
/// with the mean and its standard error. Each cell is a group of class "cell" whose title names
/// its combination; a combination without a row, or without a figure, is grey.
class Heatmap {
public:
    /// Writes the whole document; `subtitle` says what was run (plain text, escaped here).
    static void write(std::ostream& out, const std::vector<SweepRow>& rows, const std::string& subtitle);
};
