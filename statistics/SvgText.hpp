#pragma once

#include <string>

/// The text of an SVG document's content and numbers, the same on every machine and locale.
class SvgText {
public:
    /// Plain text made safe for an element's content or an attribute in double quotes.
    static std::string escaped(const std::string& text);

    /// A figure for a label: up to six significant digits, never "-0".
    static std::string number(double value);

    /// A step between an axis's ticks: 1, 2 or 5 times a power of ten that cuts `span` (more
    /// than 0) into about `target` pieces.
    static double tickStep(double span, int target);

    /// An axis from a tick at or below `low` to one at or above `high`, `step` apart.
    struct TickRange {
        double low;
        double high;
        double step;
    };

    /// The ticks around `low`..`high` in about `target` pieces; an empty span gets a width of one.
    static TickRange tickRange(double low, double high, int target);

    /// A page coordinate in px, to a tenth.
    static std::string coordinate(double value);
};
