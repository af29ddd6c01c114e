#pragma once

#include "lab/Frontier.hpp"

#include <iosfwd>
#include <string>
#include <vector>

/// Draws a frontier as an SVG chart for a browser: hazard exposure across, pursuit efficiency up;
/// the avoid policy's points joined in the order of their margins and coloured by the sensing
/// range they ran at, the frontier as a
/// bold line through its points (id "frontier"), and the evolved settings as labelled squares
/// with their standard errors.
class FrontierPlot {
public:
    /// Writes the whole document; `subtitle` says what was run (plain text, escaped here).
    static void write(std::ostream& out, const std::vector<FrontierPoint>& points, const std::string& subtitle);
};
